#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The monitor cards' small graphs, each drawn straight into one canvas.
namespace corvalinth::screens::understand::monitor {

// One line, optionally filled below.
class MonitorSparkline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values MEMBER values_ NOTIFY changed)
    Q_PROPERTY(QColor tint MEMBER tint_ NOTIFY changed)
    Q_PROPERTY(bool filled MEMBER filled_ NOTIFY changed)

public:
    explicit MonitorSparkline(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QList<double> values_;
    QColor tint_;
    bool filled_ = false;
};

// One bar per sample.
class MonitorBars : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values MEMBER values_ NOTIFY changed)
    Q_PROPERTY(QColor tint MEMBER tint_ NOTIFY changed)

public:
    explicit MonitorBars(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QList<double> values_;
    QColor tint_;
};

// Two lines on one shared scale; `b` is drawn over `a`.
class MonitorTwoLine : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> a MEMBER a_ NOTIFY changed)
    Q_PROPERTY(QList<double> b MEMBER b_ NOTIFY changed)
    Q_PROPERTY(QColor tintA MEMBER tintA_ NOTIFY changed)
    Q_PROPERTY(QColor tintB MEMBER tintB_ NOTIFY changed)

public:
    explicit MonitorTwoLine(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QList<double> a_;
    QList<double> b_;
    QColor tintA_;
    QColor tintB_;
};

// The memory bar: one segment per part over the total, 1.5 apart, the rest
// filled with `rest`, all inside a rounded outline.
class MonitorSplitBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> parts MEMBER parts_ NOTIFY changed)
    Q_PROPERTY(QList<QColor> colors MEMBER colors_ NOTIFY changed)
    Q_PROPERTY(QColor rest MEMBER rest_ NOTIFY changed)
    Q_PROPERTY(double total MEMBER total_ NOTIFY changed)

public:
    explicit MonitorSplitBar(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    // The part under x, or -1 over a gap or the rest.
    Q_INVOKABLE int partAt(double x) const;

signals:
    void changed();

private:
    std::vector<double> widths() const;

    QList<double> parts_;
    QList<QColor> colors_;
    QColor rest_;
    double total_ = 0;
};

} // namespace corvalinth::screens::understand::monitor
