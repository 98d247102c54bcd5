/*
 * Carries row actions to the file manager, the default programs and the clipboard without holding
 * up the calling thread. Showing an item, opening the Trash and opening a link first clear the
 * shared notice, then start work whose answer comes later; only a failure writes the notice again.
 * Answers from worker threads are queued to the application's thread, where the notice is changed.
 * Handing over a file and copying leave the notice alone.
 */
#include "kit/desktop/desktop_bridge.h"

#include "kit/desktop/opener_safety.h"
#include "platform/desktop_launch.h"
#include "platform/freedesktop_trash.h"
#include "platform/session_services.h"
#include "storage/trash/trash.h"

#include <QClipboard>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <thread>

namespace corvalinth::kit {

DesktopBridge::DesktopBridge(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

DesktopBridge* DesktopBridge::create(QQmlEngine*, QJSEngine*)
{
    // Made without a parent: the QML engine takes ownership of the singleton it gets from here.
    return new DesktopBridge(QDBusConnection::sessionBus());
}

QByteArray DesktopBridge::lastComponent(const QByteArray& path)
{
    QByteArray trimmed = path;
    // "/tmp/docs//" is cut to "/tmp/docs" and gives "docs". The size check stops a lone "/" from
    // being cut to nothing; its last component is empty.
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString DesktopBridge::parentFolderLink(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/tmp/a.txt" gives "/tmp". An item directly under the root has its slash at 0, where left(0)
    // would be empty, so "/" is named outright.
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    return QString::fromStdString(platform::fileLink(folder.toStdString()));
}

void DesktopBridge::showInFolder(const QByteArray& path)
{
    setNotice({});
    const QString link = QString::fromStdString(platform::fileLink(path.toStdString()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of links and a startup id; the id is left empty but must be sent for
    // the arguments to match.
    call << QStringList{link} << QString();
    // No reply within 5,000 ms counts as an error, so a silent file manager leads to the fallback
    // just as an absent one does. The watcher belongs to the bridge and goes with it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
    const QString folder = parentFolderLink(path);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, folder, path](QDBusPendingCallWatcher* w) {
        // Deleted later, not at once, because the watcher is still emitting the signal that runs
        // this code.
        w->deleteLater();
        if (!w->isError())
            return;
        // No file manager answers: open the folder that holds the item.
        const std::string link = folder.toStdString();
        // The notice names the item the user asked for, not the folder tried in its place.
        openOffThread([link] { return platform::openWithDesktopAndConfirm(link); }, itemNotShownText(path));
        emit openedWithOpener(folder);
    });
}

void DesktopBridge::openTrash()
{
    const std::string files = platform::homeTrashFilesFolder();
    setNotice({});
    // The answer may come after the bridge is gone; the guarded pointer then reads null and the
    // notice is dropped.
    QPointer<DesktopBridge> self(this);
    const QString unreached = trashNotShownText(QByteArray::fromStdString(files));
    platform::openTrashInFileManager(files, [self, unreached](bool reached) {
        if (reached)
            return;
        // The callback may run on another thread, so the change is queued. qApp is the receiver
        // because the bridge itself may no longer exist; self is checked only once the queued call
        // runs.
        QMetaObject::invokeMethod(
            qApp,
            [self, unreached] {
                if (self)
                    self->setNotice(unreached);
            },
            Qt::QueuedConnection);
    });
}

void DesktopBridge::openLink(const QString& link, const QString& place)
{
    setNotice({});
    const QUrl parsed(link, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || parsed.host().isEmpty()) {
        setNotice(linkNotOpenedText(link), place);
        return;
    }
    // The opener gets the text as it was given, not a form rewritten by QUrl.
    const std::string text = link.toStdString();
    openOffThread([text] { return platform::openWithDesktopAndConfirm(text); }, linkNotOpenedText(link), place);
}

void DesktopBridge::openOffThread(std::function<bool()> open, const QString& unreached, const QString& place)
{
    QPointer<DesktopBridge> self(this);
    // The thread is detached and may outlive the bridge, so it captures copies and never touches
    // this.
    std::thread([self, open = std::move(open), unreached, place] {
        if (open())
            return;
        QMetaObject::invokeMethod(
            qApp,
            [self, unreached, place] {
                if (self)
                    self->setNotice(unreached, place);
            },
            Qt::QueuedConnection);
    }).detach();
}

void DesktopBridge::setNotice(const QString& text, const QString& place)
{
    // The same text at another place still counts as a change, since the line has to move there.
    if (notice_ == text && noticePlace_ == place)
        return;
    notice_ = text;
    noticePlace_ = place;
    // Both properties share this signal, so both fields are set first; a reader never sees a new
    // text with the old place.
    emit noticeChanged();
}

void DesktopBridge::dismissNotice()
{
    setNotice({});
}

void DesktopBridge::tell(const QString& text, const QString& place)
{
    // An empty text drops the place too, leaving the same state as dismissNotice.
    setNotice(text, text.isEmpty() ? QString() : place);
}

QString DesktopBridge::itemNotShownText(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    // Both values go in through one arg call: chained calls would replace a "%2" inside a file
    // name such as "a%2.txt" with the folder.
    return QStringLiteral("No file manager opened \u201C%1\u201D. It is in %2")
        .arg(QString::fromUtf8(lastComponent(path)), QString::fromUtf8(folder));
}

QString DesktopBridge::trashNotShownText(const QByteArray& filesFolder)
{
    return QStringLiteral("No file manager opened the Trash. Its items are in %1").arg(QString::fromUtf8(filesFolder));
}

QString DesktopBridge::linkNotOpenedText(const QString& link)
{
    return QStringLiteral("No program opened the link %1").arg(link);
}

bool DesktopBridge::openWithDefaultProgram(const QByteArray& path)
{
    const std::string raw = path.toStdString();
    // The check comes before anything reaches the desktop, so on false nothing was started and no
    // signal is sent. True means handed over, not that a program opened the file.
    if (!mayHandToOpener(raw))
        return false;
    const QString link = QString::fromStdString(platform::fileLink(raw));
    platform::openWithDesktop(link.toStdString());
    emit openedWithOpener(link);
    return true;
}

void DesktopBridge::copyPath(const QByteArray& path)
{
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    // Plain text can only hold the decoded path; the link list holds the
    // bytes, percent-encoded, so a paste into a file manager finds the item.
    data->setText(QString::fromUtf8(path));
    // Each line of a text/uri-list ends in a carriage return and line feed, even when there is
    // only one.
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
