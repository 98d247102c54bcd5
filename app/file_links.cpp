#include "app/file_links.h"

#include <QByteArray>

namespace corvalinth::app {

QString fileLinkOf(const std::string& path)
{
    return QStringLiteral("file://") + QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
}

std::string pathBytesOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // "file://otherhost/etc" names that host's /etc, never this machine's.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    // The fully encoded form keeps a byte that is not UTF-8 as its %XX.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace corvalinth::app
