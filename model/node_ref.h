#pragma once

#include "storage/tree/file_tree.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvalinth::model {

// A handle on one node of a measured tree that keeps the whole tree alive,
// so a screen that still holds it after a new scan reads a live node, never
// freed memory. The null handle stands for "no node". Two handles are equal
// when they name the same node.
class NodeRef {
    Q_GADGET
    QML_VALUE_TYPE(nodeRef)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    // The path's bytes, for acting on the node; `shownPath` only to show.
    Q_PROPERTY(QByteArray path READ path CONSTANT)
    Q_PROPERTY(QString shownPath READ shownPath CONSTANT)
    Q_PROPERTY(double size READ qmlSize CONSTANT)
    Q_PROPERTY(bool isDirectory READ isDirectory CONSTANT)
    Q_PROPERTY(int kind READ kind CONSTANT)
    Q_PROPERTY(int dominantKind READ dominantKind CONSTANT)
    Q_PROPERTY(int storedFileCount READ storedFileCount CONSTANT)
    Q_PROPERTY(int childCount READ childCount CONSTANT)

public:
    NodeRef() = default;
    NodeRef(std::shared_ptr<const FileTree> tree, const FileNode* node)
        : tree_(node ? std::move(tree) : nullptr), node_(node)
    {
    }
    // The same tree's handle on another of its nodes.
    NodeRef sibling(const FileNode* node) const { return NodeRef(tree_, node); }

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    const FileNode* node() const { return node_; }
    const FileNode* operator->() const { return node_; }
    const std::shared_ptr<const FileTree>& tree() const { return tree_; }

    QString name() const;
    QByteArray path() const;
    QString shownPath() const;
    qint64 size() const { return node_ ? node_->size() : 0; }
    double qmlSize() const { return static_cast<double>(size()); }
    bool isDirectory() const { return node_ && node_->isDirectory(); }
    int kind() const { return node_ ? static_cast<int>(node_->kind()) : 0; }
    int dominantKind() const { return node_ ? static_cast<int>(node_->dominantKind()) : 0; }
    int storedFileCount() const { return node_ ? node_->storedFileCount() : 0; }
    int childCount() const { return node_ ? static_cast<int>(node_->children().size()) : 0; }

    friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.node_ == b.node_; }

private:
    std::shared_ptr<const FileTree> tree_;
    const FileNode* node_ = nullptr;
};

} // namespace corvalinth::model
