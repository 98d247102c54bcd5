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
    // The fully encoded form keeps a byte that is not UTF-8 as its %XX.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace corvalinth::app
