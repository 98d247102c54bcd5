#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvalinth::kit {

// Lays its visible children out at their own sizes (an item's size is its
// implicit size unless it was given one) in rows that wrap at its width: `spacing` apart within a row, `lineSpacing`
// between rows, each child centred vertically in its row. Its implicit width is one row of everything; its implicit
// height is what the rows need at its current width. In a RowLayout or ColumnLayout give it Layout.fillWidth and a
// Layout.preferredWidth, or the one-row width asks for all the room.
// With `fillRows` each row is widened to the flow's width instead, its
// items as equal in width as their needs allow: the flow sets its
// children's widths (measuring them at their implicit sizes), so an item
// never reaches past the flow; one wider than the flow is narrowed to it
// and must fit its content to that width. Its implicit width is then one
// row of items all as wide as the widest.
class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    Q_PROPERTY(bool fillRows READ fillRows WRITE setFillRows NOTIFY fillRowsChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(qreal spacing);
    bool fillRows() const { return fillRows_; }
    void setFillRows(bool fill);

    // The size the flow wants for a proposed width; a negative width means
    // no proposal.
    Q_INVOKABLE QSizeF sizeThatFits(qreal proposedWidth) const;

signals:
    void spacingChanged();
    void lineSpacingChanged();
    void fillRowsChanged();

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
    std::vector<QSizeF> idealSizes(const QList<QQuickItem*>& children) const;

    qreal spacing_ = 8;
    qreal lineSpacing_ = 8;
    bool fillRows_ = false;
};

} // namespace corvalinth::kit
