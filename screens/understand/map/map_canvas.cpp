/*
 * Draws the storage map and turns pointer and accessibility input into signals. Setters that alter
 * the picture mark the base layer dirty and request a polish; the polish step refreshes the
 * layout, redraws the base image if needed and fills the GUI-side frame. That frame is copied
 * during scene graph synchronisation, and painting reads only the copy. Hover takes a shorter
 * path: it replaces the ring in the GUI-side frame and asks for a repaint without touching the
 * base image.
 */
#include "screens/understand/map/map_canvas.h"

#include "screens/understand/map/map_accessibility.h"
#include "screens/understand/map/map_painter.h"
#include "screens/understand/map/map_texts.h"
#include "kit/theme/theme.h"
#include "storage/tree/file_tree.h"

#include <QAccessible>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

namespace corvalinth::screens::understand::map {

namespace {
// Caps the child count, and through it the indices that the accessible methods accept.
constexpr int kAccessibleTiles = 25;
}

namespace {
// Handles are equal when they name the same node; a new tree may hold a node
// at the address of a freed one, so the canvas compares the trees as well.
bool sameNode(const model::NodeRef& a, const model::NodeRef& b)
{
    return a.node() == b.node() && a.tree() == b.tree();
}
} // namespace

MapCanvas::MapCanvas(QQuickItem* parent)
    : QQuickPaintedItem(parent), style_(MapStyle::fromTheme(*kit::Theme::instance()))
{
    connect(kit::Theme::instance(), &kit::Theme::lookChanged, this,
            [this] { setStyle(MapStyle::fromTheme(*kit::Theme::instance())); });
    installMapAccessibility();
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setOpaquePainting(false);
    setFillColor(Qt::transparent);
}

MapCanvas::~MapCanvas() = default;

void MapCanvas::setFolder(const model::NodeRef& folder)
{
    if (sameNode(folder, folder_))
        return;
    folder_ = folder;
    // The hovered node belonged to the previous folder. It is cleared after the new folder is
    // stored, so listeners to the hover signals already read the new one. The pin is left alone
    // and has to be changed through its own setter.
    setHovered({});
    invalidateBase();
    emit folderChanged();
    notifyAccessibility();
}

void MapCanvas::setPinned(const model::NodeRef& node)
{
    if (sameNode(node, pinned_))
        return;
    pinned_ = node;
    invalidateBase();
    emit pinnedChanged();
    // The menu target prefers the pin over the hover, so it is announced along with the pin.
    emit menuTargetChanged();
}

void MapCanvas::setDepth(int depth)
{
    if (depth == depth_)
        return;
    depth_ = depth;
    invalidateBase();
    emit depthChanged();
}

QStringList MapCanvas::lenses() const
{
    QStringList out;
    // Walking the fixed list of filters gives the names in a stable order, whatever order they
    // were set in.
    for (MapFilter f : allMapFilters)
        if (lenses_.contains(f))
            out << QString::fromLatin1(rawValue(f).data(), static_cast<qsizetype>(rawValue(f).size()));
    return out;
}

void MapCanvas::setLenses(const QStringList& rawValues)
{
    MapFilterSet set;
    // Names that match no filter are dropped before the comparison, so a list differing only in
    // those causes neither a repaint nor a signal.
    for (const QString& raw : rawValues)
        if (auto f = mapFilterFromRawValue(raw.toStdString()))
            set.insert(*f);
    if (set == lenses_)
        return;
    lenses_ = set;
    invalidateBase();
    emit lensesChanged();
}

void MapCanvas::setStyle(const MapStyle& style)
{
    style_ = style;
    invalidateBase();
}

QString MapCanvas::accessibleLabel() const
{
    return text::canvasLabel(folder_.node());
}

model::NodeRef MapCanvas::nodeAt(double x, double y) const
{
    // The cache can still hold the tiles of the last folder after the folder is cleared, so the
    // hit test must not run then.
    if (folder_.isNull())
        return {};
    const treemap::Tile* tile = cache_.hitTest(x, y);
    return tile ? folder_.sibling(tile->node) : model::NodeRef();
}

void MapCanvas::hoverAt(std::optional<QPointF> point)
{
    setHovered(point ? nodeAt(point->x(), point->y()) : model::NodeRef());
}

void MapCanvas::tapAt(QPointF point)
{
    emit pinRequested(nodeAt(point.x(), point.y()));
}

void MapCanvas::setHovered(const model::NodeRef& node)
{
    if (sameNode(node, hovered_))
        return;
    hovered_ = node;
    emit hoveredChanged();
    // While something is pinned the menu target is the pin, and a hover change does not affect it.
    if (pinned_.isNull())
        emit menuTargetChanged();
    // Set directly because no polish follows; the next repaint would otherwise show the old ring.
    guiFrame_.hover = hoverRing();
    update(); // the base layer stays as it is
}

std::optional<MapCanvas::HoverRing> MapCanvas::hoverRing() const
{
    // A pin suppresses the ring altogether, and unreadable nodes get none even though they still
    // count as hovered.
    if (!pinned_.isNull() || hovered_.isNull() || draw::isUnreadable(*hovered_.node()))
        return std::nullopt;
    const std::vector<treemap::Tile>& tiles = cache_.current();
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (const treemap::Tile& tile = tiles[i]; tile.node == hovered_.node())
            return HoverRing{QRectF(tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height),
                             draw::hoverFillShape(tiles, i), tile.isContainer};
    return std::nullopt;
}

void MapCanvas::invalidateBase()
{
    // Only marks the layer and schedules the work. Several setters called before the next frame
    // therefore share one redraw.
    baseDirty_ = true;
    polish();
}

double MapCanvas::pixelRatio() const
{
    // Falls back to 1.0 outside a window. If the real ratio differs, the comparison in
    // refreshLayout() causes a redraw later.
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

QImage MapCanvas::renderBaseLayer(double ratio)
{
    if (folder_.isNull())
        return {};
    const auto& tiles = cache_.tiles(folder_.tree(), folder_.node(), width(), height(), depth_);
    MapScene scene{&tiles, pinned_.node(), lenses_, &style_};
    return draw::renderTiles(scene, width(), height(), ratio);
}

void MapCanvas::refreshLayout()
{
    const double ratio = pixelRatio();
    if (folder_.isNull()) {
        if (!base_.isNull() || baseDirty_) {
            base_ = {};
            baseDirty_ = false;
        }
        // Emptying the frame removes the old picture and ring; paint() then draws nothing.
        guiFrame_ = {};
        return;
    }
    const auto& tiles = cache_.tiles(folder_.tree(), folder_.node(), width(), height(), depth_);
    if (&tiles != &cache_.current()) {
        // A canvas too small to lay out draws nothing; the last layout stays cached.
        guiFrame_ = {};
        return;
    }
    // Catches a new layout that no setter flagged: a resize only requests a polish, so the changed
    // layout count is what shows that the base image is out of date. For example, an image drawn
    // at count 3 is redrawn once the count reads 4.
    if (cache_.layoutCount() != baseLayout_ || ratio != basePixelRatio_)
        baseDirty_ = true;
    if (baseDirty_) {
        base_ = renderBaseLayer(ratio);
        baseLayout_ = cache_.layoutCount();
        basePixelRatio_ = ratio;
        baseDirty_ = false;
        ++baseRepaints_;
        emit baseLayerRepaintsChanged();
    }
    guiFrame_.base = base_;
    // Recomputed after the layout, since the hovered tile may have moved, changed size or
    // disappeared.
    guiFrame_.hover = hoverRing();
    guiFrame_.accent = style_.accent;
}

void MapCanvas::updatePolish()
{
    refreshLayout();
    update();
}

QSGNode* MapCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
    // Must precede the base call. Since paint() reads only this copy, later changes to the
    // GUI-side frame cannot alter a picture being drawn.
    renderFrame_ = guiFrame_; // the GUI thread waits while this runs
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void MapCanvas::paint(QPainter* painter)
{
    if (!renderFrame_.base.isNull())
        painter->drawImage(QPointF(0, 0), renderFrame_.base);
    if (renderFrame_.hover)
        draw::paintHoverRing(*painter, renderFrame_.hover->rect, renderFrame_.hover->fill,
                             renderFrame_.hover->container, renderFrame_.accent);
}

void MapCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A pure move leaves the layout valid, so only a size change asks for a polish.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void MapCanvas::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        invalidateBase();
    // A hidden canvas is under no pointer (no leave event comes when it is hidden).
    if (change == ItemVisibleHasChanged && !value.boolValue)
        setHovered({});
}

void MapCanvas::hoverEnterEvent(QHoverEvent* event)
{
    hoverAt(event->position());
}

void MapCanvas::hoverMoveEvent(QHoverEvent* event)
{
    hoverAt(event->position());
}

void MapCanvas::hoverLeaveEvent(QHoverEvent*)
{
    hoverAt(std::nullopt);
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Updates the hover first, so with nothing pinned the menu target is already the node
        // under the pointer when the menu is requested.
        hoverAt(event->position());
        emit contextMenuRequested(event->position().x(), event->position().y());
    }
    // Accepting the press makes this item receive the matching release, on which the click
    // depends.
    event->accept();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the canvas before release does not count as a click.
    if (event->button() == Qt::LeftButton && contains(event->position()))
        tapAt(event->position());
    event->accept();
}

int MapCanvas::accessibleChildCount() const
{
    if (folder_.isNull())
        return 0;
    // A folder with 40 children gives 25 elements, one with 7 gives 7.
    return static_cast<int>(std::min<std::size_t>(folder_.node()->children().size(), kAccessibleTiles));
}

model::NodeRef MapCanvas::accessibleChild(int index) const
{
    // Checked against the capped count, so index 25 gives an empty handle even when the folder
    // holds 40 children.
    if (index < 0 || index >= accessibleChildCount())
        return {};
    return folder_.sibling(folder_.node()->children()[static_cast<std::size_t>(index)]);
}

QString MapCanvas::accessibleDescription(int index) const
{
    const model::NodeRef child = accessibleChild(index);
    return !child.isNull() ? text::accessibilityDescription(*child.node(), *folder_.node()) : QString();
}

void MapCanvas::activateAccessibleChild(int index)
{
    const model::NodeRef child = accessibleChild(index);
    if (!child.isNull())
        emit pinRequested(child);
}

void MapCanvas::openAccessibleChild(int index)
{
    const model::NodeRef child = accessibleChild(index);
    if (child.isNull())
        return;
    // An empty folder has nothing to drill into, so it is revealed like a file.
    if (child.isDirectory() && child.childCount() > 0)
        emit drillRequested(child);
    else
        emit revealRequested(child);
}

QRect MapCanvas::accessibleChildScreenRect(int index) const
{
    const model::NodeRef child = accessibleChild(index);
    if (child.isNull() || !window())
        return {};
    // Nested tiles are passed over by the depth test. A child without a top-level tile in the
    // current layout falls through to the empty rectangle.
    for (const treemap::Tile& tile : cache_.current())
        if (tile.node == child.node() && tile.depth == 0) {
            const QRectF scene = mapRectToScene(QRectF(tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height));
            return QRect(window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
        }
    return {};
}

void MapCanvas::notifyAccessibility()
{
    // Skips building events while no assistive technology is active.
    if (!QAccessible::isActive())
        return;
    // The canvas label is derived from the folder, so its name changes too; the reorder event then
    // announces that the child elements now stand for other nodes.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

} // namespace corvalinth::screens::understand::map
