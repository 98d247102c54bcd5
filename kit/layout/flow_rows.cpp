#include "kit/layout/flow_rows.h"

#include <algorithm>
#include <functional>

namespace corvalinth::kit {

std::vector<FlowRow> flowRows(std::span<const QSizeF> items, qreal width, qreal spacing)
{
    std::vector<FlowRow> rows;
    FlowRow row;
    for (const QSizeF& item : items) {
        const qreal widened = row.count > 0 ? row.width + spacing + item.width() : item.width();
        if (row.count > 0 && widened > width) {
            rows.push_back(row);
            row = FlowRow{1, item.width(), item.height()};
            continue;
        }
        row.width = widened;
        row.count += 1;
        row.height = std::max(row.height, item.height());
    }
    if (row.count > 0)
        rows.push_back(row);
    return rows;
}

QSizeF flowSizeThatFits(std::span<const QSizeF> items, qreal proposedWidth, qreal spacing, qreal lineSpacing)
{
    const std::vector<FlowRow> rows = flowRows(items, proposedWidth, spacing);
    if (rows.empty())
        return {0, 0};
    qreal widest = 0;
    qreal height = 0;
    for (const FlowRow& row : rows) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    height += lineSpacing * qreal(rows.size() - 1);
    return {std::min(std::max(widest, qreal(0)), proposedWidth), height};
}

std::vector<QPointF> flowPlacement(std::span<const QSizeF> items, QRectF bounds, qreal spacing, qreal lineSpacing)
{
    std::vector<QPointF> places;
    places.reserve(items.size());
    qreal y = bounds.top();
    std::size_t next = 0;
    for (const FlowRow& row : flowRows(items, bounds.width(), spacing)) {
        qreal x = bounds.left();
        for (int i = 0; i < row.count; ++i, ++next) {
            const QSizeF& item = items[next];
            places.emplace_back(x, y + (row.height - item.height()) / 2);
            x += item.width() + spacing;
        }
        y += row.height + lineSpacing;
    }
    return places;
}

namespace {

// The widths of one row's items filling `room`: as equal as their needs
// allow, none below its need (`room` holds them all), so the narrower items
// grow to one common width and the wider keep theirs.
std::vector<qreal> evenedWidths(std::span<const QSizeF> row, qreal room)
{
    std::vector<qreal> needs;
    for (const QSizeF& item : row)
        needs.push_back(item.width());
    std::vector<qreal> sorted = needs;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // Give the common width to all but the k widest, widening k while the
    // common width would fall below the next widest's need.
    qreal kept = 0;
    std::size_t k = 0;
    qreal common = room / qreal(sorted.size());
    while (k + 1 < sorted.size() && sorted[k] > common) {
        kept += sorted[k];
        ++k;
        common = (room - kept) / qreal(sorted.size() - k);
    }
    for (qreal& width : needs)
        width = std::max(width, common);
    return needs;
}

} // namespace

std::vector<QRectF> flowFilledPlacement(std::span<const QSizeF> items, QRectF bounds, qreal spacing, qreal lineSpacing)
{
    std::vector<QRectF> rects;
    rects.reserve(items.size());
    qreal y = bounds.top();
    std::size_t next = 0;
    for (const FlowRow& row : flowRows(items, bounds.width(), spacing)) {
        const std::span<const QSizeF> rowItems = items.subspan(next, std::size_t(row.count));
        // An item wider than the bounds is alone on its row and is narrowed to them.
        const std::vector<qreal> widths = row.width > bounds.width()
                                              ? std::vector<qreal>{std::max<qreal>(0, bounds.width())}
                                              : evenedWidths(rowItems, bounds.width() - spacing * qreal(row.count - 1));
        qreal x = bounds.left();
        for (std::size_t i = 0; i < rowItems.size(); ++i) {
            rects.emplace_back(x, y + (row.height - rowItems[i].height()) / 2, widths[i], rowItems[i].height());
            x += widths[i] + spacing;
        }
        next += rowItems.size();
        y += row.height + lineSpacing;
    }
    return rects;
}

} // namespace corvalinth::kit
