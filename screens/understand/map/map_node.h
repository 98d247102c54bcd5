#pragma once

#include "storage/file_kind.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvalinth {

class FileNode;
class FileTree;

// A node of a measured tree handed to QML: it carries the tree's shared
// owner, so the node stays valid for as long as anyone holds the handle,
// even after a new scan replaced the tree. An empty handle stands for "none".
class MapNode {
    Q_GADGET
    QML_VALUE_TYPE(mapNode)
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(double size READ sizeAsReal CONSTANT)
    Q_PROPERTY(bool isDirectory READ isDirectory CONSTANT)
    Q_PROPERTY(bool hasChildren READ hasChildren CONSTANT)
    Q_PROPERTY(int displayKind READ displayKindValue CONSTANT)

public:
    MapNode() = default;
    MapNode(std::shared_ptr<const FileTree> tree, const FileNode* node);

    bool valid() const { return node_ != nullptr; }
    const FileNode* node() const { return node_; }
    const std::shared_ptr<const FileTree>& tree() const { return tree_; }

    QString name() const;
    QString path() const;
    std::int64_t size() const;
    double sizeAsReal() const { return static_cast<double>(size()); }
    bool isDirectory() const;
    bool hasChildren() const;
    FileKind displayKind() const;
    int displayKindValue() const { return static_cast<int>(displayKind()); }
    // The same tree's node, or an empty handle for nullptr.
    MapNode sibling(const FileNode* other) const { return other ? MapNode(tree_, other) : MapNode(); }

    friend bool operator==(const MapNode& a, const MapNode& b) { return a.node_ == b.node_ && a.tree_ == b.tree_; }
    friend bool operator!=(const MapNode& a, const MapNode& b) { return !(a == b); }

private:
    std::shared_ptr<const FileTree> tree_;
    const FileNode* node_ = nullptr;
};

// Text of a node's name as the tree keeps it (bytes, shown as UTF-8).
QString nodeName(const FileNode& node);

} // namespace corvalinth
