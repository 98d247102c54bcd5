// The row actions' bridges to the desktop: "Show in Folder" through the file
// manager's D-Bus interface (else the parent folder opened), "Open Trash",
// handing a file to its default program, and the clipboard. Paths come in
// as their bytes: a name that is not valid UTF-8 is shown, opened and copied
// as the very file it names.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::kit {

class DesktopBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Desktop)
    QML_SINGLETON
    // One line saying an action that needed the file manager or the browser
    // reached none ("No file manager opened …", "No program opened the
    // link …"); empty while there is nothing to say.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // Where the action the notice speaks of was taken, as its caller named
    // it ("" for the main window), so the line shows where the person is.
    Q_PROPERTY(QString noticePlace READ noticePlace NOTIFY noticeChanged)

public:
    // The program uses the session bus; tests hand in a private one.
    explicit DesktopBridge(QDBusConnection bus, QObject* parent = nullptr);
    static DesktopBridge* create(QQmlEngine*, QJSEngine*);

    // Asks the file manager to show the item selected; when no file manager
    // answers on the bus, opens the folder that holds it. Never waits.
    // When neither answers, or the folder can't be opened either, the notice
    // says so.
    Q_INVOKABLE void showInFolder(const QByteArray& path);
    // Opens the home Trash in the file manager; the notice says so when no
    // program took it.
    Q_INVOKABLE void openTrash();
    // Opens a web link (http: or https:) in the browser, off this thread;
    // the notice says so when no program took it, at `place`. Any other kind
    // of link is never handed to the opener (a file: link could start a
    // program).
    Q_INVOKABLE void openLink(const QString& link, const QString& place = QString());
    // Hands a file to its default program, unless it is one that would run
    // code when opened (see mayHandToOpener). Returns whether it was handed.
    Q_INVOKABLE bool openWithDefaultProgram(const QByteArray& path);
    // The path as text, and as a `text/uri-list` that keeps its exact bytes
    // for programs the item is pasted into.
    Q_INVOKABLE void copyPath(const QByteArray& path);
    Q_INVOKABLE void copyName(const QByteArray& path);

    // The folder link opened when the file manager does not answer.
    static QString parentFolderLink(const QByteArray& path);
    // The last component of a path ("/tmp/report.pdf" → "report.pdf").
    static QByteArray lastComponent(const QByteArray& path);

    QString notice() const { return notice_; }
    QString noticePlace() const { return noticePlace_; }
    Q_INVOKABLE void dismissNotice();
    // Says `text` at `place` as the actions above do, for an action that
    // reaches the desktop its own way (Report a Problem); "" clears it.
    Q_INVOKABLE void tell(const QString& text, const QString& place = QString());
    // The notice's texts: an item that could not be shown, and the Trash.
    static QString itemNotShownText(const QByteArray& path);
    static QString trashNotShownText(const QByteArray& filesFolder);
    static QString linkNotOpenedText(const QString& link);

signals:
    void noticeChanged();
    // For tests: the fallback opener was asked to open `link`.
    void openedWithOpener(const QString& link);

private:
    void setNotice(const QString& text, const QString& place = QString());
    // Runs `open` (which waits) off this thread; the notice gets
    // `unreached` at `place` when it answers false.
    void openOffThread(std::function<bool()> open, const QString& unreached, const QString& place = QString());

    QDBusConnection bus_;
    QString notice_;
    QString noticePlace_;
};

} // namespace corvalinth::kit
