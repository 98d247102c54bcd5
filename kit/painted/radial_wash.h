#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// A rounded rectangle filled with a radial gradient from `color` at its
// centre to clear at `radius`; the centre sits at the given fractions of the
// width and height.
class RadialWash : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY washChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY washChanged)
    Q_PROPERTY(qreal centerX READ centerX WRITE setCenterX NOTIFY washChanged)
    Q_PROPERTY(qreal centerY READ centerY WRITE setCenterY NOTIFY washChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY washChanged)

public:
    explicit RadialWash(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal centerX() const { return centerX_; }
    void setCenterX(qreal fraction);
    qreal centerY() const { return centerY_; }
    void setCenterY(qreal fraction);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void washChanged();

private:
    void changed();

    QColor color_ = Qt::transparent;
    qreal cornerRadius_ = 0;
    qreal centerX_ = 0.5;
    qreal centerY_ = 0.5;
    qreal radius_ = 100;
};

} // namespace corvalinth::kit
