/*
 * Turns value lists into points, polygons and rectangles in item coordinates, and draws nothing
 * itself. A caller takes a scale from scaleOf, passes it to linePoints and may hand the result to
 * fillPolygon, while barRects works out its own scale.
 */
#include "graph_geometry.h"

#include <algorithm>

namespace corvalinth::screens::understand::monitor::graph {

double scaleOf(const QList<double>& values)
{
    double scale = 1;
    for (double v : values)
        scale = std::max(scale, v);
    return scale;
}

double scaleOf(const QList<double>& a, const QList<double>& b)
{
    return std::max(scaleOf(a), scaleOf(b));
}

QList<QPointF> linePoints(const QList<double>& values, double scale, QSizeF size)
{
    QList<QPointF> points;
    if (values.size() < 2 || scale <= 0)
        return points;
    const double w = size.width();
    const double h = size.height();
    const double last = static_cast<double>(values.size() - 1);
    points.reserve(values.size());
    // The guard above keeps `last` at 1 or more. With h = 46 and scale 100, a value of 50 lands at
    // 46 - 20 - 3 = 23, the middle.
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(QPointF(static_cast<double>(i) * w / last, h - (values[i] / scale) * (h - 6) - 3));
    return points;
}

QList<QPointF> fillPolygon(const QList<QPointF>& line, QSizeF size)
{
    QList<QPointF> polygon = line;
    if (polygon.isEmpty())
        return polygon;
    // The line runs left to right, so the right corner must come first or the outline would cross
    // itself.
    polygon.append(QPointF(size.width(), size.height()));
    polygon.append(QPointF(0, size.height()));
    return polygon;
}

QList<QRectF> barRects(const QList<double>& values, QSizeF size)
{
    QList<QRectF> bars;
    if (values.isEmpty())
        return bars;
    const double scale = scaleOf(values);
    const double h = size.height();
    const double slot = size.width() / static_cast<double>(values.size());
    // A 10 px slot gives a 7 px bar, 1.5 px clear on either side. Below 5 px the minimum width
    // takes over and the gaps shrink.
    const double width = std::max(slot - 3, 2.0);
    bars.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double height = std::max((values[i] / scale) * (h - 4), 2.0);
        bars.append(QRectF(static_cast<double>(i) * slot + 1.5, h - height, width, height));
    }
    return bars;
}

} // namespace corvalinth::screens::understand::monitor::graph
