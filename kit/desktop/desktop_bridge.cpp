#include "kit/desktop/desktop_bridge.h"

#include "kit/desktop/opener_safety.h"
#include "platform/desktop_launch.h"
#include "storage/trash/trash.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

namespace corvalinth::kit {

DesktopBridge::DesktopBridge(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

DesktopBridge* DesktopBridge::create(QQmlEngine*, QJSEngine*)
{
    return new DesktopBridge(QDBusConnection::sessionBus());
}

QByteArray DesktopBridge::lastComponent(const QByteArray& path)
{
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString DesktopBridge::parentFolderLink(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    return QString::fromStdString(platform::fileLink(folder.toStdString()));
}

void DesktopBridge::showInFolder(const QByteArray& path)
{
    const QString link = QString::fromStdString(platform::fileLink(path.toStdString()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{link} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
    const QString folder = parentFolderLink(path);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, folder](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!w->isError())
            return;
        // No file manager answers: open the folder that holds the item.
        platform::openWithDesktop(folder.toStdString());
        emit openedWithOpener(folder);
    });
}

void DesktopBridge::openTrash()
{
    Trash::revealInFinder();
}

bool DesktopBridge::openWithDefaultProgram(const QByteArray& path)
{
    const std::string raw = path.toStdString();
    if (!mayHandToOpener(raw))
        return false;
    const QString link = QString::fromStdString(platform::fileLink(raw));
    platform::openWithDesktop(link.toStdString());
    emit openedWithOpener(link);
    return true;
}

void DesktopBridge::copyPath(const QByteArray& path)
{
    auto* data = new QMimeData;
    // Plain text can only hold the decoded path; the link list holds the
    // bytes, percent-encoded, so a paste into a file manager finds the item.
    data->setText(QString::fromUtf8(path));
    data->setData(QStringLiteral("text/uri-list"),
                  QByteArray::fromStdString(platform::fileLink(path.toStdString())) + "\r\n");
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setMimeData(data);
}

void DesktopBridge::copyName(const QByteArray& path)
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(lastComponent(path)));
}

} // namespace corvalinth::kit
