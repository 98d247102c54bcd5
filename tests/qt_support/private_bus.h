#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace corvalinth::testing {

// A private session bus for one test, ended with it: a real dbus-daemon, so
// names, objects and calls behave as on a desktop without touching one.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    // A new connection to the bus under a connection name unique in this
    // process; it is closed when the bus ends.
    QDBusConnection connect(const QString& name);
    // Closes one connection early, as a process ending would.
    void disconnect(const QString& name);

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace corvalinth::testing
