#pragma once

#include "model/node_ref.h"
#include "screens/understand/map/map_style.h"
#include "screens/understand/map/tile_cache.h"
#include "storage/tree/map_filter.h"

#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QStringList>

#include <optional>

namespace corvalinth::screens::understand::map {

// The storage map's canvas. The tiles are drawn once into a base layer on
// the GUI thread (again only when the layout, the lenses, the pin, the
// appearance or the pixel ratio change); a hover only repaints the ring
// drawn over that layer. The canvas never changes the model itself: it
// asks through its signals (a click pins, "Open" drills or reveals).
class MapCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvalinth::model::NodeRef folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(corvalinth::model::NodeRef pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
    Q_PROPERTY(corvalinth::model::NodeRef hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(corvalinth::model::NodeRef menuTarget READ menuTarget NOTIFY menuTargetChanged)
    Q_PROPERTY(int depth READ depth WRITE setDepth NOTIFY depthChanged)
    Q_PROPERTY(QStringList lenses READ lenses WRITE setLenses NOTIFY lensesChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY folderChanged)
    Q_PROPERTY(int baseLayerRepaints READ baseLayerRepaints NOTIFY baseLayerRepaintsChanged)

public:
    explicit MapCanvas(QQuickItem* parent = nullptr);
    ~MapCanvas() override;

    model::NodeRef folder() const { return folder_; }
    void setFolder(const model::NodeRef& folder);
    model::NodeRef pinned() const { return pinned_; }
    void setPinned(const model::NodeRef& node);
    model::NodeRef hovered() const { return hovered_; }
    model::NodeRef menuTarget() const { return !pinned_.isNull() ? pinned_ : hovered_; }
    int depth() const { return depth_; }
    void setDepth(int depth);
    QStringList lenses() const;
    void setLenses(const QStringList& rawValues);
    // The canvas follows the kit's theme; a style set here lasts until the look changes.
    void setStyle(const MapStyle& style);
    const MapStyle& style() const { return style_; }
    QString accessibleLabel() const;
    int baseLayerRepaints() const { return baseRepaints_; }
    const TreemapCache& cache() const { return cache_; }

    // The node under a point of the canvas (an empty handle over no tile).
    Q_INVOKABLE corvalinth::model::NodeRef nodeAt(double x, double y) const;
    // Hover and click as the pointer delivers them; public for the accessibility layer and tests.
    void hoverAt(std::optional<QPointF> point);
    void tapAt(QPointF point);

    // The accessible elements: the first 25 children of the folder on display.
    int accessibleChildCount() const;
    model::NodeRef accessibleChild(int index) const;
    QString accessibleDescription(int index) const;
    // The element's default action pins its node; "Open" drills into a
    // folder with children and shows anything else in its folder.
    void activateAccessibleChild(int index);
    void openAccessibleChild(int index);
    // Where the element's top-level tile is on screen (empty when it has none).
    QRect accessibleChildScreenRect(int index) const;

    // The base layer as the canvas draws it, at a given pixel ratio (for
    // pixel probes and benchmarks).
    QImage renderBaseLayer(double pixelRatio);

    void paint(QPainter* painter) override;

signals:
    void folderChanged();
    void pinnedChanged();
    void hoveredChanged();
    void menuTargetChanged();
    void depthChanged();
    void lensesChanged();
    void baseLayerRepaintsChanged();
    // A click: pin this node (an empty handle unpins). Sent on every click.
    void pinRequested(corvalinth::model::NodeRef node);
    void drillRequested(corvalinth::model::NodeRef node);
    void revealRequested(corvalinth::model::NodeRef node);
    // A secondary click at a point of the canvas; the menu acts on `menuTarget`.
    void contextMenuRequested(double x, double y);

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct HoverRing {
        QRectF rect;
        QPainterPath fill;
        bool container = false;
    };
    // What paint() draws, copied while the GUI thread waits.
    struct Frame {
        QImage base;
        std::optional<HoverRing> hover;
        QColor accent;
    };

    void invalidateBase();
    void refreshLayout();
    void setHovered(const model::NodeRef& node);
    std::optional<HoverRing> hoverRing() const;
    void notifyAccessibility();
    double pixelRatio() const;

    model::NodeRef folder_;
    model::NodeRef pinned_;
    model::NodeRef hovered_;
    int depth_ = 2;
    MapFilterSet lenses_;
    MapStyle style_;
    TreemapCache cache_;
    QImage base_;
    bool baseDirty_ = true;
    std::uint64_t baseLayout_ = 0;
    double basePixelRatio_ = 0;
    int baseRepaints_ = 0;
    Frame guiFrame_;
    Frame renderFrame_;
};

} // namespace corvalinth::screens::understand::map
