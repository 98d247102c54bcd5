/*
 * Paints the monitor's four small graphs with QPainter. A property change emits changed(), which
 * is connected to update(), and paint() then works the geometry out afresh from the current
 * members, so no layout is cached. The split bar uses one width calculation for both drawing and
 * hit testing, which keeps partAt in step with the picture.
 */
#include "monitor_graphs.h"

#include "graph_geometry.h"
#include "kit/status/status_texts.h"

#include <QPainter>
#include <QPainterPath>

namespace corvalinth::screens::understand::monitor {

namespace {

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

void strokeLine(QPainter* painter, const QList<QPointF>& points, const QColor& tint, double width)
{
    if (points.size() < 2)
        return;
    QPen pen(tint, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points.constData(), static_cast<int>(points.size()));
}

// Each graph class declares its own changed() signal and the base class has none, so the
// connection is made by name and resolved at run time. Renaming the signal would still compile but
// end the repaints.
void repaintOnChange(QQuickPaintedItem* item)
{
    QObject::connect(item, SIGNAL(changed()), item, SLOT(update()));
}

} // namespace

MonitorSparkline::MonitorSparkline(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    repaintOnChange(this);
}

void MonitorSparkline::paint(QPainter* painter)
{
    const QSizeF size(width(), height());
    const QList<QPointF> line = graph::linePoints(values_, graph::scaleOf(values_), size);
    if (line.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    if (filled_) {
        // Filled before the line is stroked, so the line stays at full strength on top.
        const QList<QPointF> area = graph::fillPolygon(line, size);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(tint_, 0.13));
        painter->drawPolygon(area.constData(), static_cast<int>(area.size()));
    }
    strokeLine(painter, line, tint_, 1.6);
}

MonitorBars::MonitorBars(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    repaintOnChange(this);
}

void MonitorBars::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(tint_, 0.85));
    for (const QRectF& bar : graph::barRects(values_, QSizeF(width(), height())))
        painter->drawRoundedRect(bar, 2, 2);
}

MonitorTwoLine::MonitorTwoLine(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    repaintOnChange(this);
}

void MonitorTwoLine::paint(QPainter* painter)
{
    const QSizeF size(width(), height());
    // Taken over both lists, so the lines can be compared: if a_ peaks at 200 and b_ at 50, b_
    // rises a quarter as far.
    const double scale = graph::scaleOf(a_, b_);
    painter->setRenderHint(QPainter::Antialiasing);
    strokeLine(painter, graph::linePoints(a_, scale, size), tintA_, 1.5);
    strokeLine(painter, graph::linePoints(b_, scale, size), tintB_, 1.5);
}

MonitorSplitBar::MonitorSplitBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    repaintOnChange(this);
}

// Returns the segment widths for the item's current width; fractions of a byte are cut off before
// the shared kit function divides the bar.
std::vector<double> MonitorSplitBar::widths() const
{
    std::vector<std::int64_t> bytes;
    for (double part : parts_)
        bytes.push_back(static_cast<std::int64_t>(part));
    return kit::splitBarSegmentWidths(bytes, static_cast<std::int64_t>(total_), width());
}

void MonitorSplitBar::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width(), height()), 2, 2);
    // The segments are plain rectangles; the clip is what rounds the bar's outer corners.
    painter->setClipPath(outline);
    painter->setPen(Qt::NoPen);
    double x = 0;
    const std::vector<double> segments = widths();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // A part without a colour or width is not painted, yet x still moves on below, so later
        // parts stay where partAt looks for them.
        if (segments[i] > 0 && static_cast<qsizetype>(i) < colors_.size())
            painter->fillRect(QRectF(x, 0, segments[i], height()), colors_[static_cast<qsizetype>(i)]);
        x += segments[i] + kit::kSplitBarGap;
    }
    // Widths of 50 and 30 with a gap of 1.5 start the rest at 83. With no parts it fills the whole
    // bar.
    if (x < width())
        painter->fillRect(QRectF(x, 0, width() - x, height()), rest_);
}

int MonitorSplitBar::partAt(double at) const
{
    double x = 0;
    const std::vector<double> segments = widths();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Half-open, so a segment's right edge already belongs to the gap and a segment of zero
        // width is never hit.
        if (at >= x && at < x + segments[i])
            return static_cast<int>(i);
        x += segments[i] + kit::kSplitBarGap;
    }
    return -1;
}

} // namespace corvalinth::screens::understand::monitor
