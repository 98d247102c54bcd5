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
    std::vector<float> row(static_cast<std::size_t>(width));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* line = alpha.data() + std::ptrdiff_t(y) * width;
        std::copy(line, line + width, row.begin());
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
    const int boxRadius = std::max(0, int(std::lround(blur / 2.0 * 0.85)));
    if (boxRadius > 0) {
        for (int pass = 0; pass < 3; ++pass)
            boxPassRows(alpha, width, height, boxRadius);
        transpose(alpha, width, height);
        for (int pass = 0; pass < 3; ++pass)
            boxPassRows(alpha, width, height, boxRadius);
        transpose(alpha, width, height);
    }
    QImage shadow(canvas, QImage::Format_ARGB32_Premultiplied);
    const QColor rgb = color.toRgb();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] * float(rgb.alphaF());
            line[x] = qPremultiply(
                qRgba(rgb.red(), rgb.green(), rgb.blue(), std::clamp(int(std::lround(a * 255.0f)), 0, 255)));
        }
    }
    return shadow;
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
    const QRectF shape(margin_ + offsetX_, margin_ + offsetY_, width() - 2 * margin_, height() - 2 * margin_);
    painter->drawImage(QPointF(0, 0), blurredRoundedRect(canvas, shape, cornerRadius_, blurRadius_, color_));
}

} // namespace corvalinth::kit
