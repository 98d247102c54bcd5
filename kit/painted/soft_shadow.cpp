/*
 * Draws blurred shadows by blurring a small copy and stretching it. SoftShadow turns its size,
 * margin and offset into a shape on a canvas and hands both to paintRoundedRectShadow(), which
 * shrinks them, has blurredRoundedRect() blur the result and draws it in up to nine pieces. The
 * blur works on alpha alone; the colour is put in at the end. Both the blur and the size of the
 * small copy depend on boxRadiusFor(), so a change to the number of passes or to that radius must
 * be carried into the reach as well.
 */
#include "kit/painted/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvalinth::kit {
namespace {

// One horizontal box pass over each row of an alpha buffer.
void boxPassRows(std::vector<float>& alpha, int width, int height, int radius)
{
    // The line is overwritten as the window moves, so the sums are taken from a copy.
    std::vector<float> row(static_cast<std::size_t>(width));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* line = alpha.data() + std::ptrdiff_t(y) * width;
        std::copy(line, line + width, row.begin());
        // A running sum makes the cost per pixel independent of the radius. Samples outside the
        // row count as zero. With radius 1, the row 0 0 1 0 0 becomes 0 1/3 1/3 1/3 0.
        float sum = 0;
        for (int x = -radius; x <= radius; ++x)
            sum += (x >= 0 && x < width) ? row[std::size_t(x)] : 0.0f;
        for (int x = 0; x < width; ++x) {
            line[x] = sum * scale;
            const int out = x - radius;
            const int in = x + radius + 1;
            if (out >= 0)
                sum -= row[std::size_t(out)];
            if (in < width)
                sum += row[std::size_t(in)];
        }
    }
}

// Turns columns into rows so that boxPassRows() can blur vertically. Width and height are swapped
// with the data, and a second call restores both.
void transpose(std::vector<float>& alpha, int& width, int& height)
{
    std::vector<float> turned(alpha.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            turned[std::size_t(x) * std::size_t(height) + std::size_t(y)] =
                alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    alpha.swap(turned);
    std::swap(width, height);
}

int boxRadiusFor(qreal blur)
{
    // A blur of 24 gives 12 * 0.85 = 10.2, so 10. A blur of 1 rounds to 0, which leaves the shape
    // sharp.
    return std::max(0, int(std::lround(blur / 2.0 * 0.85)));
}

// One axis of the stretch: the part before the stretched line, the length
// of the blurred copy (the whole canvas when there is nothing to stretch).
struct Slice {
    int head = 0;
    int small = 0;
};

// With a canvas of 400, a shape from 20 to 380 and a reach of 42, head and tail are both 62 and
// the copy is 62 + 1 + 62 = 125 long. Rounding the start up and the end down keeps the stretched
// line clear of both edges' blur when the shape lies at fractions of a pixel.
Slice sliceAxis(int canvas, qreal shapeStart, qreal shapeEnd, int reach)
{
    const int head = int(std::ceil(shapeStart)) + reach;
    const int tail = canvas - int(std::floor(shapeEnd)) + reach;
    if (head + 1 + tail >= canvas)
        return {canvas, canvas};
    return {head, head + 1 + tail};
}

} // namespace

QImage blurredRoundedRect(QSize canvas, QRectF shape, qreal cornerRadius, qreal blur, const QColor& color)
{
    if (canvas.isEmpty())
        return {};
    QImage mask(canvas, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Any opaque colour would do, as only the mask's alpha is read.
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(shape, cornerRadius, cornerRadius);
    }
    int width = canvas.width();
    int height = canvas.height();
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = float(qAlpha(line[x])) / 255.0f;
    }
    const int boxRadius = boxRadiusFor(blur);
    if (boxRadius > 0) {
        for (int pass = 0; pass < 3; ++pass)
            boxPassRows(alpha, width, height, boxRadius);
        transpose(alpha, width, height);
        for (int pass = 0; pass < 3; ++pass)
            boxPassRows(alpha, width, height, boxRadius);
        // Brings width and height back to the canvas's, which the loops below index by.
        transpose(alpha, width, height);
    }
    QImage shadow(canvas, QImage::Format_ARGB32_Premultiplied);
    const QColor rgb = color.toRgb();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] * float(rgb.alphaF());
            // The image format is premultiplied, so the colour channels must be scaled by the
            // alpha. A mask value of 0.5 under a colour of alpha 0.4 gives 0.2, stored as 51.
            line[x] = qPremultiply(
                qRgba(rgb.red(), rgb.green(), rgb.blue(), std::clamp(int(std::lround(a * 255.0f)), 0, 255)));
        }
    }
    return shadow;
}

void paintRoundedRectShadow(QPainter& painter, QSize canvas, QRectF shape, qreal cornerRadius, qreal blur,
                            const QColor& color)
{
    if (canvas.isEmpty())
        return;
    // Three box passes reach three box radii from the edge; past the corner
    // arcs and that reach, every line across an edge is the same.
    const int reach = int(std::ceil(cornerRadius)) + 3 * boxRadiusFor(blur) + 2;
    const Slice across = sliceAxis(canvas.width(), shape.left(), shape.right(), reach);
    const Slice down = sliceAxis(canvas.height(), shape.top(), shape.bottom(), reach);
    const QSize small(across.small, down.small);
    // The shape loses just what the canvas loses, so its distance to the far edges stays. In the
    // 400 example both shrink by 275: the shape spans 20 to 105, still 20 short of the copy's end
    // at 125.
    const QRectF smallShape(shape.left(), shape.top(), shape.width() - (canvas.width() - small.width()),
                            shape.height() - (canvas.height() - small.height()));
    const QImage blurred = blurredRoundedRect(small, smallShape, cornerRadius, blur, color);

    // Each axis in three parts: the head as it is, the line after it
    // stretched over the middle, the rest as it is at the far end.
    const auto parts = [](int canvasLength, const Slice& slice) {
        const int tail = slice.small - slice.head - 1;
        struct Part {
            int from, length, to, toLength;
        };
        // An unstretched axis has no middle line, and the tail computed above means nothing for
        // it.
        if (slice.small == canvasLength)
            return std::vector<Part>{{0, canvasLength, 0, canvasLength}};
        return std::vector<Part>{{0, slice.head, 0, slice.head},
                                 {slice.head, 1, slice.head, canvasLength - slice.head - tail},
                                 {slice.head + 1, tail, canvasLength - tail, tail}};
    };
    painter.save();
    // Keeps the stretched line from being blended with its neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const auto& column : parts(canvas.width(), across))
        for (const auto& row : parts(canvas.height(), down))
            painter.drawImage(QRect(column.to, row.to, column.toLength, row.toLength), blurred,
                              QRect(column.from, row.from, column.length, row.length));
    painter.restore();
}

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadow::changed()
{
    emit appearanceChanged();
    update();
}

void SoftShadow::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    changed();
}

void SoftShadow::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(blurRadius_, radius))
        return;
    blurRadius_ = radius;
    changed();
}

void SoftShadow::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(cornerRadius_, radius))
        return;
    cornerRadius_ = radius;
    changed();
}

void SoftShadow::setOffsetX(qreal offset)
{
    if (qFuzzyCompare(offsetX_, offset))
        return;
    offsetX_ = offset;
    changed();
}

void SoftShadow::setOffsetY(qreal offset)
{
    if (qFuzzyCompare(offsetY_, offset))
        return;
    offsetY_ = offset;
    changed();
}

void SoftShadow::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin_, margin))
        return;
    margin_ = margin;
    changed();
}

void SoftShadow::paint(QPainter* painter)
{
    if (color_.alpha() == 0 || width() <= 2 * margin_ || height() <= 2 * margin_)
        return;
    // A shadow is soft anyway: it is drawn at logical resolution.
    const QSize canvas(int(std::ceil(width())), int(std::ceil(height())));
    // The offset moves the shape without resizing it: a 140 x 100 item with margin 20 and offsetY
    // 4 casts a 100 x 60 shape at (20, 24), leaving 16 below. Blur that reaches past the canvas is
    // cut off, so the margin has to cover the blur's reach plus the offset.
    const QRectF shape(margin_ + offsetX_, margin_ + offsetY_, width() - 2 * margin_, height() - 2 * margin_);
    paintRoundedRectShadow(*painter, canvas, shape, cornerRadius_, blurRadius_, color_);
}

} // namespace corvalinth::kit
