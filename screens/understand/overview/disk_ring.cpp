#include "disk_ring.h"

#include "disk_card_rules.h"
#include "kit/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace corvalinth::screens::understand::overview {

DiskRing::DiskRing(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(kit::Theme::instance(), &kit::Theme::lookChanged, this, [this] { update(); });
}

void DiskRing::store(double& field, double value)
{
    if (field == value)
        return;
    field = value;
    emit valuesChanged();
    update();
}

namespace {
// An arc from fraction `from` to `to`, 0 at the top, growing clockwise.
void strokeArc(QPainter* p, const QRectF& box, double from, double to)
{
    if (to <= from)
        return;
    // Qt measures from three o'clock, counter-clockwise, in 1/16 degrees.
    const int start = static_cast<int>(std::lround((90.0 - from * 360.0) * 16));
    const int span = -static_cast<int>(std::lround((to - from) * 360.0 * 16));
    p->drawArc(box, start, span);
}
} // namespace

void DiskRing::paint(QPainter* p)
{
    const kit::Theme& theme = *kit::Theme::instance();
    const double half = kLineWidth / 2;
    const QRectF ring = QRectF(0, 0, width(), height()).adjusted(half, half, -half, -half);
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(Qt::NoBrush);

    auto pen = [](const QColor& color, double width, Qt::PenCapStyle cap) {
        QPen pen(color, width);
        pen.setCapStyle(cap);
        return pen;
    };
    // Two guide circles inside the ring.
    p->setPen(pen(kit::Theme::withOpacity(theme.accent(), 0.1), 1, Qt::FlatCap));
    p->drawEllipse(ring.adjusted(30, 30, -30, -30));
    p->setPen(pen(kit::Theme::withOpacity(theme.accent(), 0.07), 1, Qt::FlatCap));
    p->drawEllipse(ring.adjusted(46, 46, -46, -46));
    // The track.
    p->setPen(pen(theme.hairline(), kLineWidth, Qt::FlatCap));
    p->drawEllipse(ring);

    RingValues values{static_cast<std::int64_t>(used_),     static_cast<std::int64_t>(safe_),
                      static_cast<std::int64_t>(rebuilds_), static_cast<std::int64_t>(review_),
                      static_cast<std::int64_t>(free_),     0};
    values.reserved = static_cast<std::int64_t>(reserved_);
    // The blocks kept for the system close the circle, apart from the used
    // space that starts it and quieter than it.
    p->setPen(pen(theme.reserved(), kLineWidth, Qt::FlatCap));
    strokeArc(p, ring, ringReservedStart(values), 1.0);
    // Used space nobody can give back, with round ends.
    p->setPen(pen(theme.textQuaternary(), kLineWidth, Qt::RoundCap));
    strokeArc(p, ring, 0, ringUsedEnd(values));
    for (const RingSegment& segment : ringSegments(values)) {
        const QColor color = segment.cost == CostClass::safe       ? theme.safe()
                             : segment.cost == CostClass::rebuilds ? theme.warning()
                                                                   : theme.danger();
        p->setPen(pen(color, kLineWidth, Qt::FlatCap));
        strokeArc(p, ring, segment.start, segment.end);
    }
}

} // namespace corvalinth::screens::understand::overview
