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

class QQmlEngine;
class QJSEngine;

namespace corvalinth::kit {

class DesktopBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Desktop)
    QML_SINGLETON

public:
    // The program uses the session bus; tests hand in a private one.
    explicit DesktopBridge(QDBusConnection bus, QObject* parent = nullptr);
    static DesktopBridge* create(QQmlEngine*, QJSEngine*);

    // Asks the file manager to show the item selected; when no file manager
    // answers on the bus, opens the folder that holds it. Never waits.
    Q_INVOKABLE void showInFolder(const QByteArray& path);
    Q_INVOKABLE void openTrash();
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

signals:
    // For tests: the fallback opener was asked to open `link`.
    void openedWithOpener(const QString& link);

private:
    QDBusConnection bus_;
};

} // namespace corvalinth::kit
