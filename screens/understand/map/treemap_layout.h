#pragma once

#include "storage/tree/file_tree.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvalinth {
class FileNode;
}

namespace corvalinth::screens::understand::map::treemap {

// A rectangle in canvas points: origin at the top-left, y grows downward.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    // Half-open: the left and top edges are inside, the right and bottom ones are not.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One laid-out tile. The node belongs to the tree the caller keeps alive.
struct Tile {
    const FileNode* node = nullptr;
    Rect rect;
    std::int64_t depth = 0;
    bool isContainer = false;
    friend bool operator==(const Tile&, const Tile&) = default;
};

// One child placed inside its folder, before any inset.
struct Placed {
    const FileNode* node = nullptr;
    Rect rect;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Containers keep a header strip on top and a small margin around their children.
inline constexpr double kTileGap = 1.75;
inline constexpr double kHeaderHeight = 19;
inline constexpr double kContainerMargin = 4;
inline constexpr double kContainerMinimumWidth = 74;
inline constexpr double kContainerMinimumHeight = 54;
inline constexpr double kMinimumTileArea = 16;
inline constexpr std::size_t kTileCap = 3000;

// The worst aspect ratio of a row whose largest area is `largest`, smallest
// `smallest` and total `sum`, laid along a side of length `side`.
double worstAspectRatio(double largest, double smallest, double sum, double side);
// The same for a list of areas.
double worstAspectRatio(std::span<const double> areas, double side);

// Stable sort by size, biggest first.
void sortBySize(std::vector<const FileNode*>& nodes);

// Squarified placement of one folder's children (no nesting): biggest
// first, in strips along the shorter side of what is left. Rectangles have
// whole-point edges (rounded outward, so neighbours may overlap by a point).
std::vector<Placed> squarify(std::span<const FileNode* const> children, Rect rect, double minimumArea);
std::vector<Placed> squarify(std::span<FileNode* const> children, Rect rect, double minimumArea);
// A folder's children as the tree keeps them (side by side, no pointer list).
inline std::vector<Placed> squarify(ChildRange children, Rect rect, double minimumArea)
{
    const std::vector<FileNode*> pointers(children.begin(), children.end());
    return squarify(std::span<FileNode* const>(pointers), rect, minimumArea);
}

// The nested layout: appends the tiles of `children` inside `rect` in
// pre-order, containers down to `maxDepth`, never holding more than `cap`.
void layout(std::span<FileNode* const> children, Rect rect, std::int64_t depth, std::int64_t maxDepth, std::size_t cap,
            std::vector<Tile>& into);
inline void layout(ChildRange children, Rect rect, std::int64_t depth, std::int64_t maxDepth, std::size_t cap,
                   std::vector<Tile>& into)
{
    const std::vector<FileNode*> pointers(children.begin(), children.end());
    layout(std::span<FileNode* const>(pointers), rect, depth, maxDepth, cap, into);
}

} // namespace corvalinth::screens::understand::map::treemap
