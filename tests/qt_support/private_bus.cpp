/*
 * Runs a dbus-daemon as a child process and hands out connections to the address it prints.
 */
#include "tests/qt_support/private_bus.h"

namespace corvalinth::testing {

PrivateBus::PrivateBus()
{
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // If either wait fails, address_ stays empty and ok() is false.
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // The connections are closed while the daemon still runs, before it is killed.
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(2000);
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

void PrivateBus::disconnect(const QString& name)
{
    names_.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
}

} // namespace corvalinth::testing
