#include "kit/desktop/desktop_bridge.h"

#include "kit/desktop/opener_safety.h"
#include "platform/desktop_launch.h"
#include "storage/trash/trash.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>

namespace corvalinth::kit {

DesktopBridge::DesktopBridge(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
{
}

DesktopBridge* DesktopBridge::create(QQmlEngine*, QJSEngine*)
{
    return new DesktopBridge(QDBusConnection::sessionBus());
}

QString DesktopBridge::lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString DesktopBridge::parentFolderLink(const QString& path)
{
    const QByteArray raw = path.toUtf8();
    const qsizetype slash = raw.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : raw.left(slash);
    return QString::fromStdString(platform::fileLink(folder.toStdString()));
}

void DesktopBridge::showInFolder(const QString& path)
{
    const QString link = QString::fromStdString(platform::fileLink(path.toUtf8().toStdString()));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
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

bool DesktopBridge::openWithDefaultProgram(const QString& path)
{
    const std::string raw = path.toUtf8().toStdString();
    if (!mayHandToOpener(raw))
        return false;
    const QString link = QString::fromStdString(platform::fileLink(raw));
    platform::openWithDesktop(link.toStdString());
    emit openedWithOpener(link);
    return true;
}

void DesktopBridge::copyPath(const QString& path)
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(path);
}

void DesktopBridge::copyName(const QString& path)
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(lastComponent(path));
}

} // namespace corvalinth::kit
