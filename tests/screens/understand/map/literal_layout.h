// The tile layout written out step by step, as plainly as it is described,
// with every row's worst ratio measured afresh. Slow, but obviously right:
// the fast layout must match it tile for tile.
#pragma once

#include "screens/understand/map/treemap_layout.h"
#include "storage/tree/file_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace corvalinth::testing::literal {

using screens::understand::map::treemap::Placed;
using screens::understand::map::treemap::Rect;
using screens::understand::map::treemap::Tile;

// A row with total area s along a side of length d has thickness s/d, so a tile of area a is a·d/s
// long and its ratio is d²a/s² or the inverse. Only the largest and smallest areas can be the
// worst. For areas 6 and 6 on side 4 the two values are 0.67 and 1.5, so the result is 1.5.
inline double worstAspectRatio(const std::vector<double>& areas, double side)
{
    if (areas.empty())
        return std::numeric_limits<double>::infinity();
    double max = areas[0];
    double min = areas[0];
    double sum = 0;
    for (double a : areas) {
        max = std::max(max, a);
        min = std::min(min, a);
        sum += a;
    }
    // Written as a negated comparison so that NaN is caught as well as zero and negative values.
    if (!(sum > 0) || !(side > 0))
        return std::numeric_limits<double>::infinity();
    return std::max(side * side * max / (sum * sum), (sum * sum) / (side * side * min));
}

// Places one finished row against the shorter side of the free space, then cuts that strip off.
// Areas 6 and 6 in a 6 by 4 space form a column 3 wide with two tiles 2 high, leaving 3 by 4. Row
// and areas run in parallel and are emptied on return, which squarify relies on to start the next
// row.
inline void layoutRow(std::vector<const FileNode*>& row, std::vector<double>& areas, Rect& remaining,
                      std::vector<Placed>& placement, double minimumArea)
{
    if (row.empty())
        return;
    double sum = 0;
    for (double a : areas)
        sum += a;
    if (areas.empty() || sum <= 0) {
        row.clear();
        areas.clear();
        return;
    }
    const double W = remaining.width;
    const double H = remaining.height;
    const bool vertical = W >= H;
    const double side = vertical ? H : W;
    const double thickness = sum / side;
    double offset = 0;
    for (std::size_t i = 0; i < row.size() && i < areas.size(); ++i) {
        const double length = areas[i] / thickness;
        Rect r = vertical ? Rect{remaining.x, remaining.y + offset, thickness, length}
                          : Rect{remaining.x + offset, remaining.y, length, thickness};
        // The minimum is tested on the exact area, before rounding. A tile that is too small is
        // left out, but the offset still moves past it, so its place stays blank and its
        // neighbours do not shift.
        if (r.width * r.height >= minimumArea) {
            // Edges are rounded outwards: a tile from 3.2 to 6.4 becomes 3 to 7. Neighbours may
            // then overlap by up to one point, which the inset in layout takes away again.
            const double minX = std::floor(r.x), minY = std::floor(r.y);
            const double maxX = std::ceil(r.x + r.width), maxY = std::ceil(r.y + r.height);
            placement.push_back({row[i], Rect{minX, minY, maxX - minX, maxY - minY}});
        }
        offset += length;
    }
    // The free space shrinks by the unrounded thickness, so rounding errors do not add up from row
    // to row.
    remaining = vertical ? Rect{remaining.x + thickness, remaining.y, W - thickness, H}
                         : Rect{remaining.x, remaining.y + thickness, W, H - thickness};
    row.clear();
    areas.clear();
}

// Fills the rectangle with rows of tiles, largest first, closing a row as soon as one more tile
// would make its worst ratio higher. Children of size 0 are dropped, and a rectangle not more than
// 1 point wide and high gives no tiles.
inline std::vector<Placed> squarify(std::span<FileNode* const> children, Rect rect, double minimumArea)
{
    std::vector<const FileNode*> left;
    for (const FileNode* c : children)
        if (c->size() > 0)
            left.push_back(c);
    if (left.empty() || !(rect.width > 1) || !(rect.height > 1))
        return {};
    std::int64_t total = 0;
    for (const FileNode* c : left)
        total += c->size();
    if (total <= 0)
        return {};
    // Equal sizes keep the order of the children, so the result is the same for the same input.
    std::stable_sort(left.begin(), left.end(),
                     [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); });
    // Converts bytes to area so that the children together fill the rectangle: 48 bytes in a 6 by
    // 4 space give 0.5 per byte.
    const double scale = (rect.width * rect.height) / static_cast<double>(total);
    Rect remaining = rect;
    std::vector<const FileNode*> row;
    std::vector<double> areas;
    std::vector<Placed> placement;
    std::size_t next = 0;
    while (true) {
        // Once the free space is down to half a point in either direction, the remaining children
        // get no tile.
        if (next >= left.size() || !(remaining.width > 0.5) || !(remaining.height > 0.5))
            break;
        const FileNode* child = left[next];
        const double area = static_cast<double>(child->size()) * scale;
        const double side = std::min(remaining.width, remaining.height);
        if (row.empty()) {
            row.push_back(child);
            areas.push_back(area);
            ++next;
            continue;
        }
        // For areas 6, 6, 4 in a 6 by 4 space the side is 4. One tile gives 2.67, two give 1.5 and
        // are accepted, three would give 4, so the row closes with two.
        const double current = literal::worstAspectRatio(areas, side);
        std::vector<double> with = areas;
        with.push_back(area);
        const double candidate = literal::worstAspectRatio(with, side);
        if (candidate <= current) {
            row.push_back(child);
            areas.push_back(area);
            ++next;
            continue;
        }
        // The child that was turned away is not counted as used, so the next pass starts a new row
        // with it in the reduced space. The explicit prefix keeps argument-dependent lookup from
        // also considering the namespace that Rect comes from.
        literal::layoutRow(row, areas, remaining, placement, minimumArea);
    }
    // Places the row still open when the loop ends; with an empty row this does nothing.
    literal::layoutRow(row, areas, remaining, placement, minimumArea);
    return placement;
}

// Adds tiles depth first, each container directly before the tiles nested in it. The cap counts
// the whole output list, including what outer levels have already added, and is tested again
// before each tile.
inline void layout(std::span<FileNode* const> children, Rect rect, std::int64_t depth, std::int64_t maxDepth,
                   std::size_t cap, std::vector<Tile>& into)
{
    if (into.size() >= cap || !(rect.width > 2) || !(rect.height > 2))
        return;
    for (const Placed& p : literal::squarify(children, rect, 16)) {
        if (into.size() >= cap)
            return;
        // Takes 1.75 points off each side, which leaves a gap of 3.5 points between tiles that
        // meet on a whole point.
        const Rect inner{p.rect.x + 1.75, p.rect.y + 1.75, p.rect.width - 3.5, p.rect.height - 3.5};
        if (!(inner.width > 2) || !(inner.height > 2))
            continue;
        const bool container = depth < maxDepth && p.node->isDirectory() && !p.node->children().empty()
                               && inner.width >= 74 && inner.height >= 54;
        into.push_back({p.node, inner, depth, container});
        // Nested tiles start 19 points below the top and stay 4 points from the other edges. The
        // smallest container, 74 by 54, leaves 66 by 31 for them.
        if (container)
            literal::layout(p.node->childPointers(),
                            Rect{inner.x + 4, inner.y + 19, inner.width - 8, inner.height - 23}, depth + 1, maxDepth,
                            cap, into);
    }
}

// A folder's children as the tree keeps them (side by side, no pointer list).
inline std::vector<Placed> squarify(ChildRange children, Rect rect, double minimumArea)
{
    // The pointer list only has to live through the call, because the placed tiles hold the node
    // pointers themselves.
    const std::vector<FileNode*> pointers(children.begin(), children.end());
    return literal::squarify(std::span<FileNode* const>(pointers), rect, minimumArea);
}

inline void layout(ChildRange children, Rect rect, std::int64_t depth, std::int64_t maxDepth, std::size_t cap,
                   std::vector<Tile>& into)
{
    const std::vector<FileNode*> pointers(children.begin(), children.end());
    literal::layout(std::span<FileNode* const>(pointers), rect, depth, maxDepth, cap, into);
}

} // namespace corvalinth::testing::literal
