#include "kit/layout/flow_layout.h"

#include "kit/layout/flow_rows.h"

#include <limits>
#include <vector>

namespace corvalinth::kit {
namespace {

std::vector<QSizeF> idealSizes(const QList<QQuickItem*>& children)
{
    std::vector<QSizeF> sizes;
    sizes.reserve(std::size_t(children.size()));
    for (const QQuickItem* child : children)
        sizes.emplace_back(child->width(), child->height());
    return sizes;
}

} // namespace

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

QList<QQuickItem*> FlowLayout::laidOutChildren() const
{
    QList<QQuickItem*> shown;
    for (QQuickItem* child : childItems()) {
        if (child->isVisible())
            shown.append(child);
    }
    return shown;
}

QSizeF FlowLayout::sizeThatFits(qreal proposedWidth) const
{
    const std::vector<QSizeF> sizes = idealSizes(laidOutChildren());
    const qreal width = proposedWidth < 0 ? std::numeric_limits<qreal>::infinity() : proposedWidth;
    return flowSizeThatFits(sizes, width, spacing_, lineSpacing_);
}

void FlowLayout::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::widthChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::heightChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        relayout();
}

void FlowLayout::componentComplete()
{
    QQuickItem::componentComplete();
    relayout();
}

qreal FlowLayout::availableWidth() const
{
    // Before a width is given, the flow is one row of everything.
    return widthValid() || width() > 0 ? width() : implicitWidth();
}

void FlowLayout::updateImplicitSize()
{
    const std::vector<QSizeF> sizes = idealSizes(laidOutChildren());
    const qreal unbounded = std::numeric_limits<qreal>::infinity();
    setImplicitWidth(flowSizeThatFits(sizes, unbounded, spacing_, lineSpacing_).width());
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
    updateImplicitSize();
    const QList<QQuickItem*> children = laidOutChildren();
    const std::vector<QSizeF> sizes = idealSizes(children);
    const qreal available = availableWidth();
    const std::vector<QPointF> places = flowPlacement(sizes, QRectF(0, 0, available, height()), spacing_, lineSpacing_);
    for (qsizetype i = 0; i < children.size(); ++i) {
        QQuickItem* child = children[i];
        child->setPosition(places[std::size_t(i)]);
    }
}

} // namespace corvalinth::kit
