/*
 * Paints a row of coloured rectangles, left to right, from two lists paired by index. A change to
 * a property emits trackChanged, which the constructor ties to a repaint.
 */
#include "kit/painted/split_track.h"

#include <QPainter>
#include <QPainterPath>

namespace corvalinth::kit {

SplitTrack::SplitTrack(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SplitTrack::trackChanged, this, [this] { update(); });
}

void SplitTrack::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width(), height()), cornerRadius_, cornerRadius_);
    painter->setClipPath(outline);
    painter->setPen(Qt::NoPen);
    double x = 0;
    for (qsizetype i = 0; i < widths_.size(); ++i) {
        const double w = widths_[i].toDouble();
        if (w > 0 && i < colors_.size())
            painter->fillRect(QRectF(x, 0, w, height()), colors_[i].value<QColor>());
        // The gap follows zero-width parts too: widths 10 and 20 with gap 1.5 start at 0 and 11.5,
        // and the rest at 33.
        x += w + gap_;
    }
    if (x < width())
        painter->fillRect(QRectF(x, 0, width() - x, height()), rest_);
}

} // namespace corvalinth::kit
