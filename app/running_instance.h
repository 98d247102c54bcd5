#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>
#include <QVariantMap>

class QWindow;

namespace corvalinth::app {

// One window per desktop session. The first start owns the application id on
// the session bus and answers the desktop's standard application interface
// (org.freedesktop.Application); a later start - a folder opened with the
// program from the file manager, or the launcher clicked again - hands its
// folders over to it and ends, instead of opening a second window with a
// model of its own. Without a session bus every start runs alone.
class RunningInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Start {
        serving,    // this process owns the id and answers later starts
        handedOver, // another process owns it and took this start's folders
        alone,      // no bus, or the owner did not answer: run without it
    };

    RunningInstance(QDBusConnection bus, QString applicationId, QObject* parent = nullptr);

    // Owns the id, or hands `arguments` (command-line arguments after the
    // program's path, relative ones resolved against the current folder) to
    // the process that does.
    // Arguments are bytes, as the command line gave them, so a folder whose
    // name is not UTF-8 is handed over exactly.
    Start claimOrHandOver(const std::vector<std::string>& arguments);

    // The object path the desktop's specification derives from the id:
    // "com.vestrami.orbit" -> "/com/vestrami/orbit".
    static QString objectPathFor(const QString& applicationId);

public slots:
    // The interface's methods, called over the bus by later starts.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);

signals:
    // The first of the opened items that is a folder on disk right now.
    void folderOpened(const QByteArray& path);
    // The window should come to the front.
    void activationRequested();

private:
    QDBusConnection bus_;
    QString applicationId_;
};

// Shows the window if it was minimised, raises it and asks for the focus
// (the window manager may only mark it as wanting attention).
void bringToFront(QWindow& window);

} // namespace corvalinth::app
