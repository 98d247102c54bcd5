#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    ~RunningInstance() override;

    // Owns the id, or hands `arguments` (command-line arguments after the
    // program's path, relative ones resolved against the current folder) to
    // the process that does.
    // Arguments are bytes, as the command line gave them, so a folder whose
    // name is not UTF-8 is handed over exactly.
    Start claimOrHandOver(const std::vector<std::string>& arguments);

    // The object path the desktop's specification derives from the id:
    // "com.vestrami.orbit" -> "/com/vestrami/orbit".
    static QString objectPathFor(const QString& applicationId);

    // Whether a path names a folder that can be opened; the real check asks
    // the file system.
    using FolderCheck = std::function<bool(const std::string& path)>;

    // The first of `uris` that names a local folder `isFolder` accepts, in
    // order. Only absolute paths in file links of this machine are
    // candidates (no host, or "localhost"): a link naming another host, any
    // other scheme and a relative reference are passed over without a check,
    // and nothing after the first accepted one is looked at.
    static std::optional<std::string> firstLocalFolder(const QStringList& uris, const FolderCheck& isFolder);

    // Replaces the file system check that Open's candidates go through.
    void setFolderCheck(FolderCheck check);

    // Open calls whose candidates are still being checked.
    int pendingOpens() const { return pendingOpens_; }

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
    struct Relay;
    void openChecked(std::uint64_t ticket, const std::optional<std::string>& folder);

    QDBusConnection bus_;
    QString applicationId_;
    FolderCheck folderCheck_;
    // The way back from the threads that check candidates; cut when this
    // object goes.
    std::shared_ptr<Relay> relay_;
    std::uint64_t lastTicket_ = 0;
    std::uint64_t appliedTicket_ = 0;
    int pendingOpens_ = 0;
};

// Shows the window if it was minimised, raises it and asks for the focus
// (the window manager may only mark it as wanting attention).
void bringToFront(QWindow& window);

} // namespace corvalinth::app
