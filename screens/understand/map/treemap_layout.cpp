#include "screens/understand/map/treemap_layout.h"

#include "storage/tree/file_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvalinth::screens::understand::map::treemap {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Tiles below the minimum area are dropped by the area test on their
// rectangle, thickness x (area / thickness), which is within a few units in
// the last place of the area itself. A child whose area is below this
// bound can never be emitted, and neither can anything smaller after it.
double unreachableAreaBound(double minimumArea)
{
    return minimumArea * (1 - 1e-9);
}

Rect roundedOutward(const Rect& r)
{
    const double left = std::floor(r.x);
    const double top = std::floor(r.y);
    const double right = std::ceil(r.x + r.width);
    const double bottom = std::ceil(r.y + r.height);
    return {left, top, right - left, bottom - top};
}

// The row being built. Children arrive biggest first, so the row's largest
// area is its first and its smallest its last; the sum is accumulated in
// row order, which gives the very same value as summing the row afresh.
struct Row {
    std::size_t begin = 0; // index of the first child of the row
    std::size_t end = 0;   // one past the last
    double largest = 0;
    double smallest = 0;
    double sum = 0;
    bool empty() const { return begin == end; }
};

// Lays the row out as a strip of `remaining` and shrinks it.
void layRow(std::span<const FileNode* const> kept, const Row& row, double scale, Rect& remaining, double minimumArea,
            std::vector<Placed>& placement)
{
    if (row.empty() || row.sum <= 0)
        return;
    const double w = remaining.width;
    const double h = remaining.height;
    const bool vertical = w >= h;
    const double side = vertical ? h : w;
    const double thickness = row.sum / side;
    double offset = 0;
    for (std::size_t i = row.begin; i < row.end; ++i) {
        const double area = static_cast<double>(kept[i]->size()) * scale;
        const double length = area / thickness;
        const Rect r = vertical ? Rect{remaining.x, remaining.y + offset, thickness, length}
                                : Rect{remaining.x + offset, remaining.y, length, thickness};
        if (r.width * r.height >= minimumArea)
            placement.push_back({kept[i], roundedOutward(r)});
        offset += length;
    }
    remaining = vertical ? Rect{remaining.x + thickness, remaining.y, w - thickness, h}
                         : Rect{remaining.x, remaining.y + thickness, w, h - thickness};
}

std::vector<Placed> squarifySorted(std::span<const FileNode* const> kept, std::int64_t total, Rect rect,
                                   double minimumArea)
{
    std::vector<Placed> placement;
    const double scale = (rect.width * rect.height) / static_cast<double>(total);
    const double unreachable = unreachableAreaBound(minimumArea);
    Rect remaining = rect;
    Row row;
    std::size_t next = 0;
    while (next < kept.size() && remaining.width > 0.5 && remaining.height > 0.5) {
        const double area = static_cast<double>(kept[next]->size()) * scale;
        const double side = std::min(remaining.width, remaining.height);
        if (row.empty()) {
            row = {next, next + 1, area, area, area};
            ++next;
            continue;
        }
        const double current = worstAspectRatio(row.largest, row.smallest, row.sum, side);
        const double candidate = worstAspectRatio(row.largest, area, row.sum + area, side);
        if (candidate <= current) {
            row.end = ++next;
            row.smallest = area;
            row.sum += area;
            continue;
        }
        layRow(kept, row, scale, remaining, minimumArea, placement);
        row = {next, next, 0, 0, 0};
        // Every child from here on is at most this big, so none of them
        // could be emitted: where they would go no longer matters.
        if (area < unreachable)
            return placement;
    }
    layRow(kept, row, scale, remaining, minimumArea, placement);
    return placement;
}

} // namespace

double worstAspectRatio(double largest, double smallest, double sum, double side)
{
    if (sum <= 0 || side <= 0)
        return kInfinity;
    return std::max(side * side * largest / (sum * sum), (sum * sum) / (side * side * smallest));
}

double worstAspectRatio(std::span<const double> areas, double side)
{
    if (areas.empty())
        return kInfinity;
    double largest = areas.front();
    double smallest = areas.front();
    double sum = 0;
    for (double a : areas) {
        largest = std::max(largest, a);
        smallest = std::min(smallest, a);
        sum += a;
    }
    return worstAspectRatio(largest, smallest, sum, side);
}

void sortBySize(std::vector<const FileNode*>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); });
}

std::vector<Placed> squarify(std::span<const FileNode* const> children, Rect rect, double minimumArea)
{
    if (children.empty() || !(rect.width > 1) || !(rect.height > 1))
        return {};
    // Children from the scan come biggest first; then the non-empty ones
    // are a prefix and need neither copying nor sorting.
    std::int64_t total = 0;
    std::size_t positive = 0;
    bool sortedPrefix = true;
    bool seenEmpty = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::int64_t size = children[i]->size();
        if (i > 0 && size > children[i - 1]->size())
            sortedPrefix = false;
        if (size > 0) {
            if (seenEmpty)
                sortedPrefix = false;
            total += size;
            ++positive;
        } else {
            seenEmpty = true;
        }
    }
    if (positive == 0 || total <= 0)
        return {};
    if (sortedPrefix)
        return squarifySorted(children.first(positive), total, rect, minimumArea);
    std::vector<const FileNode*> kept;
    kept.reserve(positive);
    for (const FileNode* child : children)
        if (child->size() > 0)
            kept.push_back(child);
    sortBySize(kept);
    return squarifySorted(kept, total, rect, minimumArea);
}

std::vector<Placed> squarify(std::span<FileNode* const> children, Rect rect, double minimumArea)
{
    return squarify(std::span<const FileNode* const>(children.data(), children.size()), rect, minimumArea);
}

void layout(std::span<FileNode* const> children, Rect rect, std::int64_t depth, std::int64_t maxDepth, std::size_t cap,
            std::vector<Tile>& into)
{
    if (into.size() >= cap || !(rect.width > 2) || !(rect.height > 2))
        return;
    const std::vector<Placed> placement = squarify(children, rect, kMinimumTileArea);
    for (const Placed& placed : placement) {
        if (into.size() >= cap)
            return;
        const Rect inner{placed.rect.x + kTileGap, placed.rect.y + kTileGap, placed.rect.width - 2 * kTileGap,
                         placed.rect.height - 2 * kTileGap};
        if (!(inner.width > 2) || !(inner.height > 2))
            continue;
        const FileNode* node = placed.node;
        const bool container = depth < maxDepth && node->isDirectory() && !node->children().empty()
                               && inner.width >= kContainerMinimumWidth && inner.height >= kContainerMinimumHeight;
        into.push_back({node, inner, depth, container});
        if (container) {
            const Rect body{inner.x + kContainerMargin, inner.y + kHeaderHeight, inner.width - 2 * kContainerMargin,
                            inner.height - kHeaderHeight - kContainerMargin};
            layout(node->children(), body, depth + 1, maxDepth, cap, into);
        }
    }
}

} // namespace corvalinth::screens::understand::map::treemap
