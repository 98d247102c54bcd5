/*
 * Takes the file manager's name on a session bus and records the ShowItems calls that arrive
 * there.
 */
#include "tests/qt_support/file_manager_stub.h"

namespace corvalinth::testing {

namespace {
const QString kConnection = QStringLiteral("file-manager-stub");
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
} // namespace

bool onPrivateSessionBus()
{
    return qEnvironmentVariable("CORVALINTH_PRIVATE_SESSION_BUS") == QLatin1String("1");
}

// A connection name of its own keeps this link apart from the process's default session
// connection.
FileManagerStub::FileManagerStub() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
{
    // The object is registered before the name, so a caller that sees the name finds the object.
    ok_ = bus_.isConnected()
          && bus_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots)
          && bus_.registerService(kService);
}

FileManagerStub::~FileManagerStub()
{
    if (bus_.isConnected()) {
        bus_.unregisterService(kService);
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }
}

void FileManagerStub::ShowItems(const QStringList& uris, const QString&)
{
    shownItems = uris;
    ++calls;
}

} // namespace corvalinth::testing
