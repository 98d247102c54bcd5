#pragma once

#include "screens/understand/map/map_style.h"
#include "screens/understand/map/treemap_layout.h"
#include "storage/tree/map_filter.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace corvalinth::screens::understand::map {

// What one drawing of the map needs besides the tiles.
struct MapScene {
    const std::vector<treemap::Tile>* tiles = nullptr;
    const FileNode* pinned = nullptr;
    MapFilterSet lenses;
    const MapStyle* style = nullptr;
};

namespace draw {

// The rules of a tile's look, kept apart so they can be checked as tables.
double cornerRadius(double width, double height);
// A folder's dominant kind (directory without a folder record), a file's own kind.
FileKind displayKind(const FileNode& node);
// 1 when the node passes the lenses (always so with none on), else 0.18.
double emphasis(const FileNode& node, const MapFilterSet& lenses);
// Whether a folder is drawn as the hatched, locked tile of a folder not fully measured.
bool isUnreadable(const FileNode& node);
// The second label line of a plain tile: "<size>" for a file, "<size> · <count> files" for a folder.
QString secondLine(const FileNode& node);
// Which labels a tile shows.
bool containerShowsLabels(double width);
bool tileShowsName(double width, double height);
bool tileShowsSecondLine(double width, double height);

// Every tile in list order, with the pinned ring; no hover outline.
void paintTiles(QPainter& painter, const MapScene& scene);
// The hover outline of one tile, drawn over the tiles (nothing for an
// unreadable folder).
void paintHover(QPainter& painter, const std::vector<treemap::Tile>& tiles, std::size_t index, const MapStyle& style);
// Where a hovered tile's light fill shows: its shape less the tiles drawn on
// top of it (a container's children), so the fill lies under them.
QPainterPath hoverFillShape(const std::vector<treemap::Tile>& tiles, std::size_t index);
void paintHoverRing(QPainter& painter, const QRectF& rect, const QPainterPath& fill, bool container,
                    const QColor& accent);
// The whole base layer as an image of the given size in points at a pixel ratio.
QImage renderTiles(const MapScene& scene, double width, double height, double pixelRatio);

} // namespace draw
} // namespace corvalinth::screens::understand::map
