#pragma once

#include <QColor>
#include <QVariantList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// The bar of a split bar: one rectangle per part, `gap` apart, then `rest`
// over whatever width is left, the whole row clipped to one rounded shape
// (only the bar's own ends are rounded, never a part's inner edges).
class SplitTrack : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Lists as QML hands them over: numbers, and colours (or colour names).
    Q_PROPERTY(QVariantList widths MEMBER widths_ NOTIFY trackChanged)
    Q_PROPERTY(QVariantList colors MEMBER colors_ NOTIFY trackChanged)
    Q_PROPERTY(QColor rest MEMBER rest_ NOTIFY trackChanged)
    Q_PROPERTY(qreal gap MEMBER gap_ NOTIFY trackChanged)
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius_ NOTIFY trackChanged)

public:
    explicit SplitTrack(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void trackChanged();

private:
    QVariantList widths_;
    QVariantList colors_;
    QColor rest_ = Qt::transparent;
    qreal gap_ = 1.5;
    qreal cornerRadius_ = 2;
};

} // namespace corvalinth::kit
