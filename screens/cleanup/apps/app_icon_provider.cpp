/*
 * Builds image URLs for application icons and answers them with pictures. sourceFor() packs a tint
 * and an icon name into the URL, requestImage() takes them apart again, and resolve() looks for
 * the icon; when that gives a null image, a symbol is drawn in the tint. The lookups share one
 * lock.
 */
#include "app_icon_provider.h"

#include "kit/symbols/symbol_image.h"

#include <QFileInfo>
#include <QIcon>
#include <QUrl>

#include <mutex>

namespace corvalinth::screens::cleanup::apps {

namespace {
// The icon loader keeps caches of its own without locks.
std::mutex iconLock;
} // namespace

AppIconProvider::AppIconProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

QString AppIconProvider::sourceFor(const QString& iconName, const QColor& fallbackTint)
{
    const QString tint = QStringLiteral("%1").arg(fallbackTint.rgba(), 8, 16, QLatin1Char('0'));
    // Percent-encoding turns a path's slashes into %2F, so the first plain slash in the id still
    // ends the tint. Passing all three values in one arg() call keeps those percent signs from
    // being read as placeholders.
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(kProviderId), tint,
             QString::fromLatin1(QUrl::toPercentEncoding(iconName.isEmpty() ? QStringLiteral("-") : iconName)));
}

QImage AppIconProvider::resolve(const QString& iconName, QSize size)
{
    if (iconName.isEmpty() || iconName == QLatin1String("-"))
        return {};
    std::lock_guard guard(iconLock);
    QIcon icon;
    if (iconName.startsWith(QLatin1Char('/'))) {
        if (!QFileInfo(iconName).isFile())
            return {};
        icon = QIcon(iconName);
    } else {
        icon = QIcon::fromTheme(iconName);
    }
    if (icon.isNull())
        return {};
    return icon.pixmap(size).toImage();
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    const auto slash = id.indexOf(QLatin1Char('/'));
    const QString tintText = slash < 0 ? QString() : id.left(slash);
    // Without a slash the index is -1, so mid(0) takes the whole id as the name.
    const QString name = QUrl::fromPercentEncoding(id.mid(slash + 1).toLatin1());
    QImage image = resolve(name, wanted);
    if (image.isNull()) {
        bool ok = false;
        const QColor tint = QColor::fromRgba(tintText.toUInt(&ok, 16));
        image = kit::renderSymbol(QStringLiteral("app.dashed"), wanted, ok ? tint : QColor(Qt::gray));
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace corvalinth::screens::cleanup::apps
