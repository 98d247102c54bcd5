/*
 * Serves tinted symbols to QML by image id and builds the sources that ask for them. sourceFor
 * writes the tint in hex after the last slash and requestImage reads it back from there, so the
 * two must keep the same layout.
 */
#include "kit/symbols/symbol_image_provider.h"

#include "kit/symbols/symbol_image.h"

namespace corvalinth::kit {
namespace {

constexpr int kDefaultSide = 24;

} // namespace

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? id : id.left(slash);
    QColor tint = Qt::black;
    // Without a slash the whole id is the name. A missing or unreadable colour leaves the tint
    // black.
    if (slash >= 0) {
        bool ok = false;
        const uint argb = id.mid(slash + 1).toUInt(&ok, 16);
        if (ok)
            tint = QColor::fromRgba(argb);
    }
    QSize side = requestedSize;
    // One missing side copies the other, so a request of 32 by 0 gives 32 by 32.
    if (side.width() <= 0 && side.height() <= 0)
        side = QSize(kDefaultSide, kDefaultSide);
    else if (side.width() <= 0)
        side.setWidth(side.height());
    else if (side.height() <= 0)
        side.setHeight(side.width());
    QImage image = renderSymbol(name, side, tint);
    if (size)
        *size = image.size();
    return image;
}

QString SymbolImageProvider::sourceFor(const QString& name, const QColor& tint)
{
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(kProviderId), name, QString::number(tint.rgba(), 16).rightJustified(8, QLatin1Char('0')));
}

} // namespace corvalinth::kit
