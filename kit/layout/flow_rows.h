#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <span>
#include <vector>

namespace corvalinth::kit {

// One row of a flow: how many items it holds, its width and its height.
struct FlowRow {
    int count = 0;
    qreal width = 0;
    qreal height = 0;
    friend bool operator==(const FlowRow&, const FlowRow&) = default;
};

// Breaks items (at their ideal sizes) into rows no wider than `width`: an
// item that makes a row exactly `width` wide stays in it; an item wider than
// `width` gets a row of its own and overflows.
std::vector<FlowRow> flowRows(std::span<const QSizeF> items, qreal width, qreal spacing);

// The size a flow wants for a proposed width (infinity: no proposal): the
// widest row capped at the proposal, and the rows' heights with
// `lineSpacing` between them; 0 x 0 without items.
QSizeF flowSizeThatFits(std::span<const QSizeF> items, qreal proposedWidth, qreal spacing, qreal lineSpacing);

// The top-left corner of each item placed in `bounds`: left-aligned rows,
// each item centred vertically in its row.
std::vector<QPointF> flowPlacement(std::span<const QSizeF> items, QRectF bounds, qreal spacing, qreal lineSpacing);

// The rectangle of each item when every row is widened to fill `bounds`:
// the rows break as above, and a row's items are made as equal in width as
// their needs allow (the narrower grow to one common width, the wider keep
// theirs); an item wider than the bounds alone on its row is narrowed to
// them. Heights stay the items' own, centred in the row.
std::vector<QRectF> flowFilledPlacement(std::span<const QSizeF> items, QRectF bounds, qreal spacing, qreal lineSpacing);

} // namespace corvalinth::kit
