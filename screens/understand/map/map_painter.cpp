/*
 * Paints the storage map from a finished list of tiles. paintTiles walks the list in order, so
 * later tiles cover earlier ones, and sends each to the unreadable, container or plain drawing,
 * adding the pinned mark on top of that tile. Hover is painted separately, over the finished base
 * layer, which renderTiles can produce as an image. The size rules for corners and labels are
 * small functions shared by these steps, so outlines, cut-outs and texts agree on the same
 * thresholds.
 */
#include "screens/understand/map/map_painter.h"

#include "storage/format/counted_noun.h"
#include "storage/tree/file_tree.h"
#include "storage/format/size_format.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvalinth::screens::understand::map::draw {

namespace {

using treemap::Rect;
using treemap::Tile;

QRectF toQt(const Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

QPainterPath roundedShape(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity));
}

void strokeShape(QPainter& p, const QPainterPath& shape, const QColor& color, double width)
{
    p.strokePath(shape, QPen(color, width));
}

void drawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft)
{
    // Callers may pass a box shrunk to nothing; then no text is drawn, not even an ellipsis.
    if (box.width() <= 0)
        return;
    p.setFont(font);
    p.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    p.drawText(box, static_cast<int>(align | Qt::AlignTop) | Qt::TextSingleLine, shown);
}

QString nameOf(const FileNode& node)
{
    const std::string_view n = node.name();
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

// A closed padlock about the height of the given font, centred on `centre`.
void drawLock(QPainter& p, const QPointF& centre, const QFont& font, const QColor& color)
{
    // A font sized in points reports a pixel size of -1, hence the fallback of 10. At 10 the body
    // is 8 by 5.5 and sits 2 below the centre, leaving room for the shackle above.
    const double h = font.pixelSize() > 0 ? font.pixelSize() : 10;
    const double bodyW = h * 0.8;
    const double bodyH = h * 0.55;
    const QRectF body(centre.x() - bodyW / 2, centre.y() - bodyH / 2 + h * 0.2, bodyW, bodyH);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(body, 1.2, 1.2);
    const double shackleW = bodyW * 0.62;
    const QRectF arc(centre.x() - shackleW / 2, body.top() - h * 0.42, shackleW, h * 0.7);
    QPen pen(color, h * 0.14);
    // Flat caps end the shackle exactly at the body's top edge instead of running into it.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(arc.left(), body.top());
    shackle.lineTo(arc.left(), arc.center().y());
    // Qt measures angles counter-clockwise from three o'clock, so starting at 180 with a sweep of
    // -180 runs from the left side over the top to the right.
    shackle.arcTo(arc, 180, -180);
    shackle.lineTo(arc.right(), body.top());
    p.drawPath(shackle);
}

void drawUnreadable(QPainter& p, const QPainterPath& shape, const QRectF& r, const MapStyle& style)
{
    p.fillPath(shape, style.raisedSurface);
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    QPainterPath hatch;
    // Each stripe rises to the right by the tile's height, so the first starts that far left of
    // the tile to fill the upper left corner. The clip trims what sticks out.
    for (double x = r.x() - r.height(); x < r.x() + r.width() + r.height(); x += 7) {
        hatch.moveTo(x, r.y() + r.height());
        hatch.lineTo(x + r.height(), r.y());
    }
    p.strokePath(hatch, QPen(white(0.06), 3.5));
    // The clip must be gone before the outline is stroked, or the outer half of the line would be
    // cut off.
    p.restore();
    strokeShape(p, shape, black(0.3), 1);
    if (r.width() > 34 && r.height() > 20)
        drawLock(p, r.center(), style.smallCapsFont, style.textTertiary);
}

void drawContainer(QPainter& p, const Tile& tile, const QPainterPath& shape, const QRectF& r, double e,
                   const MapStyle& style)
{
    p.fillPath(shape, withOpacity(style.containerWell(tile.depth), e));
    // The header strip takes the tile's rounded top corners. Containers are
    // at least 54 points high, so the strip never reaches the lower corners.
    const double radius = cornerRadius(r.width(), r.height());
    const double band = treemap::kHeaderHeight;
    QPainterPath header;
    header.moveTo(r.x(), r.y() + band);
    header.lineTo(r.x(), r.y() + radius);
    header.arcTo(QRectF(r.x(), r.y(), 2 * radius, 2 * radius), 180, -90);
    header.lineTo(r.right() - radius, r.y());
    header.arcTo(QRectF(r.right() - 2 * radius, r.y(), 2 * radius, 2 * radius), 90, -90);
    header.lineTo(r.right(), r.y() + band);
    header.closeSubpath();
    p.fillPath(header, withOpacity(style.pressedFill, e));
    p.setPen(QPen(withOpacity(style.strongHairline, 0.8 * e), 1));
    p.drawLine(QPointF(r.x(), r.y() + band), QPointF(r.x() + r.width(), r.y() + band));
    strokeShape(p, shape, withOpacity(style.strongHairline, e), 1);
    // Dimmed containers keep their frame but lose their labels, as do narrow ones.
    if (e < 1 || !containerShowsLabels(r.width()))
        return;
    const QString size = QString::fromStdString(formatBytesCompact(tile.node->size()));
    const double measured = QFontMetricsF(style.digitsCaptionFont).horizontalAdvance(size);
    // The size may take at most 45% of the width and the name gets the rest less 20. At width 100
    // with a size text of 60, the size gets 45 and the name 35, with a gap of 6 between them.
    const double sizeWidth = std::min(0.45 * r.width(), measured);
    drawText(p, QRectF(r.x() + 7, r.y() + 4.5, std::max(r.width() - sizeWidth - 20, 0.0), 13), nameOf(*tile.node),
             style.captionStrongFont, style.textPrimary);
    drawText(p, QRectF(r.x() + r.width() - 7 - sizeWidth, r.y() + 5, sizeWidth, 12), size, style.digitsCaptionFont,
             style.textTertiary);
}

void drawFileTile(QPainter& p, const Tile& tile, FileKind kind, const QPainterPath& shape, const QRectF& r, double e,
                  const MapStyle& style)
{
    const double w = r.width();
    const double h = r.height();
    // Too small for a gradient or an outline to be visible, so one flat fill does.
    if (w <= 7 || h <= 7) {
        p.fillPath(shape, withOpacity(style.kindColor(kind, 0.92), e));
        return;
    }
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, withOpacity(style.kindColor(kind, 0.92), e));
    gradient.setColorAt(1, withOpacity(style.kindColor(kind, 0.66), e));
    p.fillPath(shape, gradient);
    strokeShape(p, shape, black(0.42 * e), 1);
    if (h > 10) {
        p.setPen(QPen(white(0.22 * e), 1));
        p.drawLine(QPointF(r.x() + 3, r.y() + 1), QPointF(r.x() + w - 3, r.y() + 1));
    }
    // The emphasis is either 1 or 0.18, so this drops the texts of tiles that fail the lenses.
    if (e <= 0.5 || !tileShowsName(w, h))
        return;
    QFont nameFont = style.tileNameFont;
    nameFont.setPixelSize(w < 118 ? 11 : 12);
    drawText(p, QRectF(r.x() + 5, r.y() + 5, w - 10, 14), nameOf(*tile.node), nameFont, white(0.97));
    if (tileShowsSecondLine(w, h))
        drawText(p, QRectF(r.x() + 5, r.y() + 20, w - 10, 13), secondLine(*tile.node), style.digitsCaptionFont,
                 white(0.74));
}

void drawPinned(QPainter& p, const Tile& tile, const QPainterPath& shape, const QRectF& r, double radius,
                const MapStyle& style)
{
    p.fillPath(shape, white(tile.isContainer ? 0.10 : 0.18));
    // The ring's centre line lies 1 outside the tile and its radius grows by the same 1, so the
    // curves stay parallel. At a width of 2.5 it overlaps the tile's edge by only 0.25.
    strokeShape(p, roundedShape(r.adjusted(-1, -1, 1, 1), radius + 1), style.accent, 2.5);
}

} // namespace

// Both sides must pass a threshold, so the shorter one decides: 100 by 40 gives 6, and 100 by 10
// gives 1.5.
double cornerRadius(double width, double height)
{
    if (width > 48 && height > 48)
        return 9;
    if (width > 16 && height > 16)
        return 6;
    return 1.5;
}

FileKind displayKind(const FileNode& node)
{
    return node.isDirectory() ? node.dominantKind() : node.kind();
}

double emphasis(const FileNode& node, const MapFilterSet& lenses)
{
    return matchesAny(node, lenses) ? 1.0 : 0.18;
}

bool isUnreadable(const FileNode& node)
{
    return node.isDirectory() && node.problem().has_value();
}

QString secondLine(const FileNode& node)
{
    QString text = QString::fromStdString(formatBytesCompact(node.size()));
    if (node.isDirectory())
        text += QStringLiteral(" · ") + QString::fromStdString(countedNoun(node.storedFileCount(), "file"));
    return text;
}

bool containerShowsLabels(double width)
{
    return width > 58;
}

bool tileShowsName(double width, double height)
{
    return width > 54 && height > 26;
}

// Builds on the name rule so that a second line never appears without a first: 60 by 40 shows the
// name only, 60 by 50 shows both.
bool tileShowsSecondLine(double width, double height)
{
    return tileShowsName(width, height) && height > 42;
}

void paintTiles(QPainter& p, const MapScene& scene)
{
    // Tiles and style are required; without either one nothing is painted.
    if (!scene.tiles || !scene.style)
        return;
    const MapStyle& style = *scene.style;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Tile& tile : *scene.tiles) {
        const FileNode& node = *tile.node;
        const QRectF r = toQt(tile.rect);
        const double radius = cornerRadius(r.width(), r.height());
        const QPainterPath shape = roundedShape(r, radius);
        if (isUnreadable(node)) {
            drawUnreadable(p, shape, r, style);
            // An unreadable folder looks the same whatever the lenses say, and gets no pinned
            // mark.
            continue;
        }
        const double e = emphasis(node, scene.lenses);
        if (tile.isContainer)
            drawContainer(p, tile, shape, r, e, style);
        else
            drawFileTile(p, tile, displayKind(node), shape, r, e, style);
        // Drawn inside the loop, so a pinned container's light fill ends up beneath its children,
        // which follow it in the list.
        if (scene.pinned == tile.node)
            drawPinned(p, tile, shape, r, radius, style);
    }
}

void paintHover(QPainter& p, const std::vector<Tile>& tiles, std::size_t index, const MapStyle& style)
{
    // The index must be within the list; at() throws otherwise.
    const Tile& tile = tiles.at(index);
    if (!isUnreadable(*tile.node))
        paintHoverRing(p, toQt(tile.rect), hoverFillShape(tiles, index), tile.isContainer, style.accent);
}

QPainterPath hoverFillShape(const std::vector<Tile>& tiles, std::size_t index)
{
    const Tile& tile = tiles.at(index);
    const QRectF r = toQt(tile.rect);
    QPainterPath fill = roundedShape(r, cornerRadius(r.width(), r.height()));
    if (!tile.isContainer)
        return fill;
    // Children follow their container in list order; its direct children
    // cover every deeper tile, so they are all that is cut out.
    QPainterPath covered;
    // The first tile that is not deeper ends the container's run. With depths 1, 2, 3, 2, 1 and
    // the container first, the second and fourth tiles are cut out, the third is passed over and
    // the fifth stops the loop.
    for (std::size_t i = index + 1; i < tiles.size() && tiles[i].depth > tile.depth; ++i) {
        if (tiles[i].depth != tile.depth + 1)
            continue;
        const QRectF c = toQt(tiles[i].rect);
        covered.addPath(roundedShape(c, cornerRadius(c.width(), c.height())));
    }
    return covered.isEmpty() ? fill : fill.subtracted(covered);
}

// Takes the fill shape ready-made, because the ring follows the whole tile while the fill may have
// holes where children lie.
void paintHoverRing(QPainter& p, const QRectF& r, const QPainterPath& fill, bool container, const QColor& accent)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const double radius = cornerRadius(r.width(), r.height());
    p.fillPath(fill, white(container ? 0.06 : 0.12));
    strokeShape(p, roundedShape(r.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1), withOpacity(accent, 0.85), 1.5);
}

QImage renderTiles(const MapScene& scene, double width, double height, double pixelRatio)
{
    // Rounds up so a partial pixel at the edge is kept: 100.3 points at ratio 1.5 need 151 pixels.
    // The minimum of 1 avoids a null image, which cannot be painted on.
    const int w = std::max(1, static_cast<int>(std::ceil(width * pixelRatio)));
    const int h = std::max(1, static_cast<int>(std::ceil(height * pixelRatio)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Has to be set before the painter is created, so that the tiles' coordinates in points scale
    // to the image's pixels.
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds uninitialised pixels, so gaps between tiles would show garbage without
    // this.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTiles(painter, scene);
    return image;
}

} // namespace corvalinth::screens::understand::map::draw
