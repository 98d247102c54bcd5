/*
 * Implements the handle through which QML reads a tree node, where each getter answers for an
 * empty handle with a neutral value instead of dereferencing null.
 */
#include "screens/understand/map/map_node.h"

#include "screens/understand/map/map_painter.h"
#include "storage/file_tree.h"

namespace corvalinth {

// Without a node the tree is dropped too, so an empty handle keeps no tree alive and equals a
// default-constructed one.
MapNode::MapNode(std::shared_ptr<const FileTree> tree, const FileNode* node)
    : tree_(node ? std::move(tree) : nullptr), node_(node)
{
}

QString nodeName(const FileNode& node)
{
    const std::string_view n = node.name();
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

QString MapNode::name() const
{
    return node_ ? nodeName(*node_) : QString();
}

QString MapNode::path() const
{
    return node_ ? QString::fromStdString(node_->path()) : QString();
}

std::int64_t MapNode::size() const
{
    return node_ ? node_->size() : 0;
}

bool MapNode::isDirectory() const
{
    return node_ && node_->isDirectory();
}

bool MapNode::hasChildren() const
{
    return node_ && !node_->children().empty();
}

FileKind MapNode::displayKind() const
{
    return node_ ? mapdraw::displayKind(*node_) : FileKind::directory;
}

} // namespace corvalinth
