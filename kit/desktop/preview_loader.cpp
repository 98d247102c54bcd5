/*
 * Gathers what the preview shows of one path and publishes it to QML. A read clears the old
 * content at once, runs `readPreviewContent` on a worker thread and takes the result back through
 * a `QFutureWatcher`. Each read raises a counter, and a result is kept only if its number is still
 * the latest. The getters derive their texts from the stored content and the loading flag.
 */
#include "kit/desktop/preview_loader.h"

#include "kit/desktop/desktop_bridge.h"
#include "kit/desktop/opener_safety.h"
#include "kit/desktop/preview_image_provider.h"
#include "storage/format/size_format.h"

#include <QFile>
#include <QDateTime>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth::kit {
namespace {

bool looksLikeText(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.contains('\0'))
        return false;
    // A three-byte character with only two bytes inside the sample therefore still counts as text,
    // while a malformed byte in the middle does not.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder holds back a character cut at the end of the sample
    // instead of calling it an error.
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

PreviewContent readPreviewContent(const QByteArray& path, int textLimit)
{
    // The file is reached by its bytes, never by a decoded name that could
    // stand for another file or none.
    PreviewContent content;
    struct stat facts {};
    if (path.isEmpty() || ::lstat(path.constData(), &facts) != 0)
        return content;
    const bool isLink = S_ISLNK(facts.st_mode);
    content.isFolder = S_ISDIR(facts.st_mode);
    // For a link, `lstat` gives the length of the target's path, not a file size, so 0 stands in.
    content.bytes = isLink ? 0 : static_cast<std::int64_t>(facts.st_size);
    // Whole milliseconds: 12 s and 345678901 ns give 12345.
    content.modified = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(facts.st_mtim.tv_sec) * 1000
                                                      + facts.st_mtim.tv_nsec / 1000000);
    content.mayOpen = mayHandToOpener(path.toStdString());
    content.kind = PreviewContent::Kind::Facts;
    const QString name = QString::fromUtf8(DesktopBridge::lastComponent(path));
    const QMimeDatabase types;
    if (!S_ISREG(facts.st_mode)) {
        content.typeName = content.isFolder ? types.mimeTypeForName(QStringLiteral("inode/directory")).comment()
                                            : types.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
        return content;
    }
    // The item may have been swapped since `lstat`: a link now fails to open, and a pipe without a
    // writer does not block the worker.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        content.typeName = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
        return content;
    }
    content.typeName = types.mimeTypeForFileNameAndData(name, &file).comment();
    // Type detection reads from the file, so each later probe starts again from the first byte.
    file.seek(0);
    if (!QImageReader::imageFormat(&file).isEmpty()) {
        content.kind = PreviewContent::Kind::Image;
        return content;
    }
    file.seek(0);
    const QByteArray start = file.read(textLimit);
    // Empty or binary files keep the kind `Facts` set above.
    if (looksLikeText(start)) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        content.text = decoder.decode(start);
        content.kind = PreviewContent::Kind::Text;
    }
    return content;
}

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {}

void PreviewLoader::setPath(const QByteArray& path)
{
    if (path != path_)
        read(path);
}

void PreviewLoader::read(const QByteArray& path)
{
    if (path != path_) {
        path_ = path;
        emit pathChanged();
    }
    // Raised for an empty path too, so clearing the preview also drops a read still running.
    const std::uint64_t request = ++request_;
    content_ = {};
    loading_ = !path.isEmpty();
    emit contentChanged();
    if (path.isEmpty())
        return;
    auto* watcher = new QFutureWatcher<PreviewContent>(this);
    connect(watcher, &QFutureWatcher<PreviewContent>::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // If A is request 1 and B request 2, A finishing late finds 1 != 2 and leaves both B's
        // content and the loading flag alone.
        if (request != request_)
            return; // another file was asked for meanwhile
        content_ = watcher->result();
        loading_ = false;
        emit contentChanged();
    });
    watcher->setFuture(QtConcurrent::run([path] { return readPreviewContent(path); }));
}

QString PreviewLoader::kind() const
{
    switch (content_.kind) {
    case PreviewContent::Kind::Image: return QStringLiteral("image");
    case PreviewContent::Kind::Text: return QStringLiteral("text");
    case PreviewContent::Kind::Facts: return QStringLiteral("facts");
    case PreviewContent::Kind::Missing: break;
    }
    // Content is `Missing` both while a read runs and after it found nothing; only the flag tells
    // them apart.
    return loading_ ? QStringLiteral("loading") : QStringLiteral("missing");
}

QString PreviewLoader::sizeText() const
{
    if (content_.kind == PreviewContent::Kind::Missing || content_.isFolder)
        return QStringLiteral("\u2014");
    return QString::fromStdString(formatBytes(content_.bytes));
}

QUrl PreviewLoader::imageSource() const
{
    if (content_.kind != PreviewContent::Kind::Image)
        return {};
    return QUrl(PreviewImageProvider::sourceFor(path_));
}

QString PreviewLoader::name() const
{
    return QString::fromUtf8(DesktopBridge::lastComponent(path_));
}

} // namespace corvalinth::kit
