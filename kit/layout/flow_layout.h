#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// Lays its visible children out at their own sizes (an item's size is its
// implicit size unless it was given one) in rows that wrap at its width: `spacing` apart within a row, `lineSpacing`
// between rows, each child centred vertically in its row. Its implicit width is one row of everything; its implicit
// height is what the rows need at its current width. In a RowLayout or ColumnLayout give it Layout.fillWidth and a
// Layout.preferredWidth, or the one-row width asks for all the room.
class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(qreal spacing);

    // The size the flow wants for a proposed width; a negative width means
    // no proposal.
    Q_INVOKABLE QSizeF sizeThatFits(qreal proposedWidth) const;

signals:
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    QList<QQuickItem*> laidOutChildren() const;
    void watch(QQuickItem* child);
    void relayout();
    void updateImplicitSize();
    qreal availableWidth() const;

    qreal spacing_ = 8;
    qreal lineSpacing_ = 8;
};

} // namespace corvalinth::kit
