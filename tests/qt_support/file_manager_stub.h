// A stand-in for the desktop's file manager: it answers
// org.freedesktop.FileManager1.ShowItems on the session bus and keeps what
// it was asked to show. Tests that use it run on a private session bus of
// their own (dbus-run-session with a configuration that starts no service),
// so the desktop's real file manager is never asked.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

namespace corvalinth::testing {

// True when the test runs on such a private session bus.
bool onPrivateSessionBus();

class FileManagerStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    FileManagerStub();
    ~FileManagerStub() override;
    // Whether it took the file manager's name on the bus.
    bool ok() const { return ok_; }

    QStringList shownItems; // the links of the last ShowItems call
    int calls = 0;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId);

private:
    QDBusConnection bus_;
    bool ok_ = false;
};

} // namespace corvalinth::testing
