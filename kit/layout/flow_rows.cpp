#include "kit/layout/flow_rows.h"

#include <algorithm>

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

} // namespace corvalinth::kit
