#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace corvalinth::kit {

// Draws a symbol at `size` pixels, every opaque pixel in `tint` (the
// symbol's own shading becomes the tint's coverage). An unknown name gives
// a null image.
QImage renderSymbol(const QString& name, QSize size, const QColor& tint);

} // namespace corvalinth::kit
