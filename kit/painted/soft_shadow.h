#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

class QPainter;
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// A blurred rounded-rectangle shadow. The casting shape is the item's
// bounds inset by `margin` on every side; the blur and the offset spread into
// that margin, so the item is placed `margin` beyond the shape it shades.
class SoftShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY appearanceChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY appearanceChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal radius);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal offsetX() const { return offsetX_; }
    void setOffsetX(qreal offset);
    qreal offsetY() const { return offsetY_; }
    void setOffsetY(qreal offset);
    qreal margin() const { return margin_; }
    void setMargin(qreal margin);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    void changed();

    QColor color_ = Qt::transparent;
    qreal blurRadius_ = 0;
    qreal cornerRadius_ = 0;
    qreal offsetX_ = 0;
    qreal offsetY_ = 0;
    qreal margin_ = 0;
};

// The alpha mask of a rounded rectangle blurred with three box passes that
// approximate a Gaussian of sigma `blur / 2`.
QImage blurredRoundedRect(QSize canvas, QRectF shape, qreal cornerRadius, qreal blur, const QColor& color);

// The same shadow painted at (0, 0): the blur of a long straight edge is the
// same all along it, so only a shape just big enough for the corners is
// blurred and its middle row and column are stretched. A card's shadow then
// costs the same at any size, painted while the window waits for its frame.
void paintRoundedRectShadow(QPainter& painter, QSize canvas, QRectF shape, qreal cornerRadius, qreal blur,
                            const QColor& color);

} // namespace corvalinth::kit
