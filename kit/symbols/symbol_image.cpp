#include "kit/symbols/symbol_image.h"

#include "kit/symbols/symbol_table.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace corvalinth::kit {
namespace {

// The SVG text of each symbol, its stroke and fill colour set to black so
// the tint can be laid over the coverage afterwards.
QByteArray symbolSvg(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> cache;
    QMutexLocker lock(&mutex);
    auto found = cache.constFind(path);
    if (found != cache.constEnd())
        return *found;
    QFile file(path);
    QByteArray svg;
    if (file.open(QIODevice::ReadOnly))
        svg = file.readAll().replace("currentColor", "#000000");
    cache.insert(path, svg);
    return svg;
}

} // namespace

QImage renderSymbol(const QString& name, QSize size, const QColor& tint)
{
    const std::optional<QString> path = symbolResourcePath(name.toStdString());
    if (!path || size.isEmpty())
        return {};
    QSvgRenderer renderer(symbolSvg(*path));
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    return image;
}

} // namespace corvalinth::kit
