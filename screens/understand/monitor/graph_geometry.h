#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the monitor's small graphs put their points and bars. The oldest
// value comes first and is drawn at the left; y grows downwards.
namespace corvalinth::screens::understand::monitor::graph {

// The largest value, never less than 1, so light loads stay near the bottom.
double scaleOf(const QList<double>& values);
double scaleOf(const QList<double>& a, const QList<double>& b);

// A line through the values, 3 px clear of the top and bottom edges at the
// scale's top and at 0; no points for fewer than two values.
QList<QPointF> linePoints(const QList<double>& values, double scale, QSizeF size);

// The area under a line: its points, then down to the bottom corners.
QList<QPointF> fillPolygon(const QList<QPointF>& line, QSizeF size);

// One bar per value standing on the bottom edge, at least 2 px wide and high.
QList<QRectF> barRects(const QList<double>& values, QSizeF size);

} // namespace corvalinth::screens::understand::monitor::graph
