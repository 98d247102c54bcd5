#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::screens::understand::overview {

// The disk card's ring: a track, the grey arc of used space that nothing
// can give back, then one arc per cost class (safe, rebuilds, review), each
// at least a sliver long, the blocks kept for the system as a quiet arc that
// closes the circle, and two faint guide circles inside. Colours come from
// the theme and follow its look.
class DiskRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double used READ used WRITE setUsed NOTIFY valuesChanged)
    Q_PROPERTY(double safe READ safe WRITE setSafe NOTIFY valuesChanged)
    Q_PROPERTY(double rebuilds READ rebuilds WRITE setRebuilds NOTIFY valuesChanged)
    Q_PROPERTY(double review READ review WRITE setReview NOTIFY valuesChanged)
    Q_PROPERTY(double free READ free WRITE setFree NOTIFY valuesChanged)
    Q_PROPERTY(double reserved READ reserved WRITE setReserved NOTIFY valuesChanged)

public:
    explicit DiskRing(QQuickItem* parent = nullptr);

    static constexpr double kLineWidth = 13;

    double used() const { return used_; }
    double safe() const { return safe_; }
    double rebuilds() const { return rebuilds_; }
    double review() const { return review_; }
    double free() const { return free_; }
    double reserved() const { return reserved_; }
    void setUsed(double v) { store(used_, v); }
    void setSafe(double v) { store(safe_, v); }
    void setRebuilds(double v) { store(rebuilds_, v); }
    void setReview(double v) { store(review_, v); }
    void setFree(double v) { store(free_, v); }
    void setReserved(double v) { store(reserved_, v); }

    void paint(QPainter* painter) override;

signals:
    void valuesChanged();

private:
    void store(double& field, double value);

    double used_ = 0, safe_ = 0, rebuilds_ = 0, review_ = 0, free_ = 0, reserved_ = 0;
};

} // namespace corvalinth::screens::understand::overview
