/*
 * Turns a file's raw path into an image URL and back, then decodes the picture at the size the
 * view asks for. The path goes out percent-encoded and is decoded to bytes before opening, so it
 * need not be valid UTF-8.
 */
#include "kit/desktop/preview_image_provider.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <unistd.h>

namespace corvalinth::kit {

PreviewImageProvider::PreviewImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString PreviewImageProvider::sourceFor(const QByteArray& path)
{
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(kProviderId), QString::fromLatin1(path.toPercentEncoding()));
}

QImage PreviewImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The engine hands the id back with some escapes decoded (UTF-8 text);
    // what stays escaped is undone here.
    const QByteArray path = QByteArray::fromPercentEncoding(id.toUtf8());
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    QFile file;
    // The handle passes to `file` only on success, so a failed open must close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Only shrinks: a 4000x3000 picture asked for at 800x800 is read at 800x600, a 200x100 one
    // stays as it is.
    if (full.isValid() && requestedSize.isValid()
        && (full.width() > requestedSize.width() || full.height() > requestedSize.height()))
        reader.setScaledSize(full.scaled(requestedSize, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (size)
        *size = full.isValid() ? full : image.size();
    return image;
}

} // namespace corvalinth::kit
