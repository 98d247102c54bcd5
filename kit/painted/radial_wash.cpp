/*
 * Paints the gradient with QPainter whenever a property changes. The setters skip values equal to
 * the current one and otherwise go through changed(), which raises the one signal all properties
 * share and schedules a repaint.
 */
#include "kit/painted/radial_wash.h"

#include <QPainter>
#include <QRadialGradient>

namespace corvalinth::kit {

RadialWash::RadialWash(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RadialWash::changed()
{
    emit washChanged();
    update();
}

void RadialWash::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    changed();
}

void RadialWash::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(cornerRadius_, radius))
        return;
    cornerRadius_ = radius;
    changed();
}

void RadialWash::setCenterX(qreal fraction)
{
    if (qFuzzyCompare(centerX_, fraction))
        return;
    centerX_ = fraction;
    changed();
}

void RadialWash::setCenterY(qreal fraction)
{
    if (qFuzzyCompare(centerY_, fraction))
        return;
    centerY_ = fraction;
    changed();
}

void RadialWash::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    changed();
}

void RadialWash::paint(QPainter* painter)
{
    if (radius_ <= 0 || width() <= 0 || height() <= 0)
        return;
    // The same colour at zero alpha, so only the opacity falls along the radius.
    QColor clear = color_;
    clear.setAlpha(0);
    // A 200 x 100 item with fractions 0.5 and 0 has its centre at (100, 0). Fractions are not
    // clamped, so the centre may lie outside the item.
    QRadialGradient gradient(QPointF(width() * centerX_, height() * centerY_), radius_);
    gradient.setColorAt(0, color_);
    gradient.setColorAt(1, clear);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(QRectF(0, 0, width(), height()), cornerRadius_, cornerRadius_);
}

} // namespace corvalinth::kit
