#pragma once

#include "screens/understand/map/treemap_layout.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvalinth {
class FileTree;
}

namespace corvalinth::screens::understand::map {

// The last tile layout of one storage map and the key it was made for, so
// that redraws with the same folder, canvas size and depth lay nothing out.
// The key names the tree as well as the folder: a folder is only the same
// folder within the same tree, and a new tree may be built at the very
// addresses of one that was freed. The cache watches the tree without
// keeping it alive; once the tree is gone the layout reads as empty.
// Main thread only.
class TreemapCache {
public:
    // The tiles of `folder` (a node of `tree`) on a canvas of the given
    // size at the given map depth. A canvas 4 points or smaller in either
    // direction gives an empty list and leaves the last layout in place.
    const std::vector<treemap::Tile>& tiles(const std::shared_ptr<const FileTree>& tree, const FileNode* folder,
                                            double width, double height, std::int64_t depth);

    // The tiles of the last layout (the tiles on screen), empty once their tree is gone.
    const std::vector<treemap::Tile>& current() const;
    // The innermost tile under a point of the canvas: searched from the end.
    const treemap::Tile* hitTest(double x, double y) const;

    const FileNode* cachedNode() const { return cachedNode_; }
    double cachedWidth() const { return cachedWidth_; }
    double cachedHeight() const { return cachedHeight_; }
    std::int64_t cachedDepth() const { return cachedDepth_; }
    // Goes up by one on every layout (every miss), even when the tiles come out the same.
    std::uint64_t layoutCount() const { return layoutCount_; }

private:
    bool holds(const std::shared_ptr<const FileTree>& tree) const;

    std::vector<treemap::Tile> current_;
    std::weak_ptr<const FileTree> tree_;
    const FileNode* cachedNode_ = nullptr;
    double cachedWidth_ = 0;
    double cachedHeight_ = 0;
    std::int64_t cachedDepth_ = 0;
    std::uint64_t layoutCount_ = 0;
};

} // namespace corvalinth::screens::understand::map
