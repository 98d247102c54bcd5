/*
 * Feeds the sizes of the visible children to the row functions of flow_rows and applies the
 * result. Changes to a setting, to the flow's width or to a child lead to relayout(), which only
 * asks for a polish; several changes before a frame thus cost one pass. updatePolish() then does
 * the work: it sets the implicit size first and places the children after. The sizes and places
 * are matched to children by index, so one list of children must serve a whole placement.
 */
#include "kit/layout/flow_layout.h"

#include "kit/layout/flow_rows.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace corvalinth::kit {

std::vector<QSizeF> FlowLayout::idealSizes(const QList<QQuickItem*>& children) const
{
    // Filled rows set the children's widths, so only their implicit sizes
    // say what they need.
    std::vector<QSizeF> sizes;
    sizes.reserve(std::size_t(children.size()));
    for (const QQuickItem* child : children) {
        if (fillRows_)
            sizes.emplace_back(child->implicitWidth(), child->implicitHeight());
        else
            sizes.emplace_back(child->width(), child->height());
    }
    return sizes;
}

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void FlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing_, spacing))
        return;
    spacing_ = spacing;
    emit spacingChanged();
    relayout();
}

void FlowLayout::setLineSpacing(qreal spacing)
{
    if (qFuzzyCompare(lineSpacing_, spacing))
        return;
    lineSpacing_ = spacing;
    emit lineSpacingChanged();
    relayout();
}

void FlowLayout::setFillRows(bool fill)
{
    if (fillRows_ == fill)
        return;
    fillRows_ = fill;
    emit fillRowsChanged();
    relayout();
}

QList<QQuickItem*> FlowLayout::laidOutChildren() const
{
    QList<QQuickItem*> shown;
    for (QQuickItem* child : childItems()) {
        // A Repeater is an item of its own but only makes the flow's items.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            shown.append(child);
    }
    return shown;
}

QSizeF FlowLayout::sizeThatFits(qreal proposedWidth) const
{
    const std::vector<QSizeF> sizes = idealSizes(laidOutChildren());
    // With infinite width no row ever breaks, so the answer is one row of everything.
    const qreal width = proposedWidth < 0 ? std::numeric_limits<qreal>::infinity() : proposedWidth;
    return flowSizeThatFits(sizes, width, spacing_, lineSpacing_);
}

// Implicit sizes are watched too, since a filled flow measures by them and a child's actual width
// is then set from here.
void FlowLayout::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::widthChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::heightChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitWidthChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        // Drops all of watch()'s connections, so that a child moved to another parent no longer
        // stirs this flow.
        disconnect(data.item, nullptr, this, nullptr);
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Rows break by width alone and start at the top, so a new height moves nothing.
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        relayout();
}

void FlowLayout::componentComplete()
{
    // The base call comes first: it marks the item complete, and relayout() does nothing until
    // then. This is the first layout of a flow made in QML.
    QQuickItem::componentComplete();
    relayout();
}

qreal FlowLayout::availableWidth() const
{
    // Before a width is given, the flow is one row of everything.
    return widthValid() || width() > 0 ? width() : implicitWidth();
}

// For widths 50, 80 and 60 at spacing 8, a plain flow asks for 50 + 80 + 60 + 16 = 206, a filled
// one for 3 * 80 + 16 = 256.
void FlowLayout::updateImplicitSize()
{
    const std::vector<QSizeF> sizes = idealSizes(laidOutChildren());
    const qreal unbounded = std::numeric_limits<qreal>::infinity();
    if (fillRows_ && !sizes.empty()) {
        // Filled, one row of everything at its best has every item as wide as the widest.
        qreal widest = 0;
        for (const QSizeF& size : sizes)
            widest = std::max(widest, size.width());
        setImplicitWidth(widest * qreal(sizes.size()) + spacing_ * qreal(sizes.size() - 1));
    } else {
        setImplicitWidth(flowSizeThatFits(sizes, unbounded, spacing_, lineSpacing_).width());
    }
    // Must follow the implicit width, which availableWidth() falls back on while the flow has no
    // width.
    setImplicitHeight(flowSizeThatFits(sizes, availableWidth(), spacing_, lineSpacing_).height());
}

void FlowLayout::relayout()
{
    // Measured and placed together in the polish pass, after an enclosing
    // layout has given the width; the new height then reaches it next pass.
    if (isComponentComplete())
        polish();
}

void FlowLayout::updatePolish()
{
    // Comes before the bounds are read: a new implicit width also changes the width of a flow that
    // was given none.
    updateImplicitSize();
    const QList<QQuickItem*> children = laidOutChildren();
    const std::vector<QSizeF> sizes = idealSizes(children);
    const QRectF bounds(0, 0, availableWidth(), height());
    if (fillRows_) {
        const std::vector<QRectF> rects = flowFilledPlacement(sizes, bounds, spacing_, lineSpacing_);
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QRectF& rect = rects[std::size_t(i)];
            children[i]->setPosition(rect.topLeft());
            // Fires the child's widthChanged and so asks for another pass. That pass measures
            // implicit sizes, not the width set here, so it arrives at the same widths and the
            // passes end as long as the implicit sizes hold still.
            children[i]->setWidth(rect.width());
        }
        return;
    }
    const std::vector<QPointF> places = flowPlacement(sizes, bounds, spacing_, lineSpacing_);
    for (qsizetype i = 0; i < children.size(); ++i)
        children[i]->setPosition(places[std::size_t(i)]);
}

} // namespace corvalinth::kit
