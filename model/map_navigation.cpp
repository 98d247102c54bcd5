// Moving through the measured tree on the storage map, and the two views of
// recently arrived files.
#include "model/app_model.h"

#include "model/list_conversion.h"

#include <algorithm>

namespace corvalinth::model {
namespace {

// The folders from just below `top` down to `folder` (both ends given as
// nodes of one tree), outermost first; empty when `folder` is `top` and
// nothing when `folder` does not lie below `top`.
std::optional<std::vector<const FileNode*>> chainBelow(const FileNode* top, const FileNode* folder)
{
    std::vector<const FileNode*> chain;
    for (const FileNode* n = folder; n; n = n->parent()) {
        if (n == top) {
            std::reverse(chain.begin(), chain.end());
            return chain;
        }
        chain.push_back(n);
    }
    return std::nullopt;
}

} // namespace

void AppModel::drill(const NodeRef& node)
{
    if (!node || !root_.value())
        return;
    // Only nodes of the loaded tree: a handle kept from an earlier scan names
    // nothing on this map.
    if (!chainBelow(root_.value().node(), node.node()))
        return;
    const bool opens = node->isDirectory() && !node->children().empty();
    if (!opens) {
        setSelectedNode(node);
        return;
    }
    const NodeRef shown = currentFolder();
    if (shown == node)
        return;
    // A node deeper than one level below the shown folder brings the folders
    // between them along, so the breadcrumb and Back stay true; a node
    // elsewhere in the tree gets its whole chain from the root.
    std::vector<NodeRef> path = drillPath_.value();
    auto below = chainBelow(shown.node(), node.node());
    if (!below) {
        path.clear();
        below = chainBelow(root_.value().node(), node.node());
    }
    for (const FileNode* folder : *below)
        path.push_back(root_.value().sibling(folder));
    setDrillPath(std::move(path));
    setSelectedNode(NodeRef());
    if (search_->inCurrentFolder() && !search_->query().isEmpty())
        search_->run();
}

void AppModel::drillBack(int index)
{
    if (index < 0) {
        setDrillPath({});
    } else if (static_cast<std::size_t>(index) < drillPath_.value().size()) {
        std::vector<NodeRef> path(drillPath_.value().begin(), drillPath_.value().begin() + index + 1);
        setDrillPath(std::move(path));
    }
    if (search_->inCurrentFolder() && !search_->query().isEmpty())
        search_->run();
}

bool AppModel::showOnMap(const std::string& path)
{
    if (!root_.value())
        return false;
    const FileNode* found = root_.value()->find(path);
    if (!found)
        return false;
    const FileNode* folder = found->isDirectory() ? found : found->parent();
    std::vector<NodeRef> chain;
    if (folder)
        if (auto below = chainBelow(root_.value().node(), folder))
            for (const FileNode* f : *below)
                chain.push_back(root_.value().sibling(f));
    setDrillPath(std::move(chain));
    setSelectedNode(root_.value().sibling(found));
    setPane(Pane::Treemap);
    return true;
}

bool AppModel::showOnMap(const QByteArray& path)
{
    return showOnMap(path.toStdString());
}

void AppModel::toggleMapFilter(MapFilter filter)
{
    MapFilterSet filters = mapFilters_.value();
    filters.toggle(filter);
    mapFilters_.setValue(std::move(filters));
}

void AppModel::toggleMapFilter(const QString& raw)
{
    if (auto filter = mapFilterFromRawValue(raw.toStdString()))
        toggleMapFilter(*filter);
}

} // namespace corvalinth::model
