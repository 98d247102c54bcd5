#include "kit/desktop/preview_loader.h"

#include "kit/desktop/desktop_bridge.h"
#include "kit/desktop/opener_safety.h"
#include "storage/format/size_format.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace corvalinth::kit {
namespace {

bool looksLikeText(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder holds back a character cut at the end of the sample
    // instead of calling it an error.
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

PreviewContent readPreviewContent(const QString& path, int textLimit)
{
    PreviewContent content;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return content;
    content.isFolder = info.isDir() && !info.isSymLink();
    content.bytes = info.isSymLink() ? 0 : info.size();
    content.modified = info.lastModified();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    content.typeName = type.comment();
    content.mayOpen = mayHandToOpener(path.toUtf8().toStdString());
    content.kind = PreviewContent::Kind::Facts;
    if (!info.isFile() || info.isSymLink())
        return content;
    if (!QImageReader::imageFormat(path).isEmpty()) {
        content.kind = PreviewContent::Kind::Image;
        return content;
    }
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray start = file.read(textLimit);
            if (looksLikeText(start)) {
                QStringDecoder decoder(QStringDecoder::Utf8);
                content.text = decoder.decode(start);
                content.kind = PreviewContent::Kind::Text;
            }
        }
    }
    return content;
}

PreviewLoader::PreviewLoader(QObject* parent)
    : QObject(parent)
{
}

void PreviewLoader::setPath(const QString& path)
{
    if (path == path_)
        return;
    path_ = path;
    emit pathChanged();
    const std::uint64_t request = ++request_;
    content_ = {};
    loading_ = !path.isEmpty();
    emit contentChanged();
    if (path.isEmpty())
        return;
    auto* watcher = new QFutureWatcher<PreviewContent>(this);
    connect(watcher, &QFutureWatcher<PreviewContent>::finished, this, [this, watcher, request] {
        watcher->deleteLater();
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
    return QUrl::fromLocalFile(path_);
}

QString PreviewLoader::name() const
{
    return DesktopBridge::lastComponent(path_);
}

} // namespace corvalinth::kit
