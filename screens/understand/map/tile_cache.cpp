/*
 * Answers layout and hit-test requests from one stored set of tiles, laying out again only when
 * the tree, folder, size or depth differs. The returned references and tile pointers lead into
 * that stored list, so they must not be kept across a call that lays out anew.
 */
#include "screens/understand/map/tile_cache.h"

#include "storage/tree/file_tree.h"

namespace corvalinth::screens::understand::map {

namespace {
// Returned by reference for empty answers, so it has to outlive the calls.
const std::vector<treemap::Tile> kNoTiles;
}

bool TreemapCache::holds(const std::shared_ptr<const FileTree>& tree) const
{
    // Owner comparison: the control block this weak pointer keeps cannot be
    // handed to another tree while it is kept, so equal owners are one tree.
    return tree && !tree_.expired() && !tree_.owner_before(tree) && !tree.owner_before(tree_);
}

const std::vector<treemap::Tile>& TreemapCache::tiles(const std::shared_ptr<const FileTree>& tree,
                                                      const FileNode* folder, double width, double height,
                                                      std::int64_t depth)
{
    if (!folder || !tree)
        return kNoTiles;
    if (cachedNode_ == folder && holds(tree) && cachedWidth_ == width && cachedHeight_ == height
        && cachedDepth_ == depth)
        return current_;
    if (!(width > 4) || !(height > 4))
        return kNoTiles;
    std::vector<treemap::Tile> fresh;
    fresh.reserve(512);
    // Levels count from 0, so a depth of 1 passes a maximum of 0 and draws just the folder's
    // children; 2 also fills the containers among them.
    treemap::layout(folder->children(), {0, 0, width, height}, 0, depth - 1, treemap::kTileCap, fresh);
    current_ = std::move(fresh);
    tree_ = tree;
    cachedNode_ = folder;
    cachedWidth_ = width;
    cachedHeight_ = height;
    cachedDepth_ = depth;
    ++layoutCount_;
    return current_;
}

const std::vector<treemap::Tile>& TreemapCache::current() const
{
    // The tiles hold bare node pointers, which are not to be followed once the tree is gone.
    return tree_.expired() ? kNoTiles : current_;
}

const treemap::Tile* TreemapCache::hitTest(double x, double y) const
{
    const auto& tiles = current();
    // The layout adds a container before its contents, so going backwards meets the nested tile
    // first.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it)
        if (it->rect.contains(x, y))
            return &*it;
    return nullptr;
}

} // namespace corvalinth::screens::understand::map
