#include "app/running_instance.h"

#include "app/file_links.h"
#include "app/opened_folders.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWindow>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvalinth::app {

namespace {
constexpr const char* kInterface = "org.freedesktop.Application";
// A running window that does not answer within this time is treated as gone:
// the later start opens its own window rather than vanish.
constexpr int kHandOverTimeoutMs = 5000;

// A command-line argument as an absolute path, still in bytes.
std::string absoluteBytes(const std::string& argument)
{
    if (argument.front() == '/')
        return argument;
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    return here + "/" + argument;
}

// "." and ".." folded and a trailing slash dropped, on the bytes.
std::string cleaned(const std::string& path)
{
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

} // namespace

struct RunningInstance::Relay {
    std::mutex lock;
    RunningInstance* target = nullptr;
};

RunningInstance::RunningInstance(QDBusConnection bus, QString applicationId, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), applicationId_(std::move(applicationId)),
      folderCheck_([](const std::string& path) { return firstFolder({path}).has_value(); }),
      relay_(std::make_shared<Relay>())
{
    relay_->target = this;
}

RunningInstance::~RunningInstance()
{
    // A check still running answers no one from here on.
    std::lock_guard guard(relay_->lock);
    relay_->target = nullptr;
}

void RunningInstance::setFolderCheck(FolderCheck check)
{
    folderCheck_ = std::move(check);
}

std::optional<std::string> RunningInstance::firstLocalFolder(const QStringList& uris, const FolderCheck& isFolder)
{
    // Only absolute local paths: a bus caller's text never becomes anything
    // but a path that is checked on disk, and a relative one would be read
    // against this process's folder, not the caller's.
    for (const QString& uri : uris) {
        const std::string path = pathBytesOf(QUrl(uri));
        if (path.empty() || path.front() != '/')
            continue;
        const std::string candidate = cleaned(path);
        if (isFolder(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString RunningInstance::objectPathFor(const QString& applicationId)
{
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

RunningInstance::Start RunningInstance::claimOrHandOver(const std::vector<std::string>& arguments)
{
    if (!bus_.isConnected() || !bus_.interface())
        return Start::alone;
    const auto reply = bus_.interface()->registerService(applicationId_, QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        if (bus_.registerObject(objectPathFor(applicationId_), this, QDBusConnection::ExportScriptableSlots))
            return Start::serving;
        bus_.interface()->unregisterService(applicationId_);
        return Start::alone;
    }

    // Another process owns the id: give it this start's items as file URIs.
    // Whether they are folders is judged by the receiver, on disk.
    QStringList uris;
    for (const std::string& argument : arguments)
        if (!argument.empty())
            uris << fileLinkOf(absoluteBytes(argument));
    QDBusMessage call =
        uris.isEmpty()
            ? QDBusMessage::createMethodCall(applicationId_, objectPathFor(applicationId_), kInterface, "Activate")
            : QDBusMessage::createMethodCall(applicationId_, objectPathFor(applicationId_), kInterface, "Open");
    if (!uris.isEmpty())
        call << uris;
    call << QVariantMap{};
    const QDBusMessage answer = bus_.call(call, QDBus::Block, kHandOverTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Start::handedOver : Start::alone;
}

void RunningInstance::Activate(const QVariantMap&)
{
    emit activationRequested();
}

void RunningInstance::Open(const QStringList& uris, const QVariantMap&)
{
    // The list can be as long as a caller likes and a folder on a network
    // mount can take long to answer, so the candidates are read and checked
    // on a thread of their own; the window only hears the answer. A later
    // Open wins over an earlier one still being checked.
    const std::uint64_t ticket = ++lastTicket_;
    ++pendingOpens_;
    std::thread([uris, check = folderCheck_, relay = relay_, ticket] {
        const auto folder = firstLocalFolder(uris, check);
        std::lock_guard guard(relay->lock);
        if (RunningInstance* target = relay->target)
            QMetaObject::invokeMethod(
                target, [target, ticket, folder] { target->openChecked(ticket, folder); }, Qt::QueuedConnection);
    }).detach();
}

void RunningInstance::openChecked(std::uint64_t ticket, const std::optional<std::string>& folder)
{
    --pendingOpens_;
    if (!folder || ticket < appliedTicket_)
        return; // nothing to open: no scan, and the window stays where it is
    appliedTicket_ = ticket;
    emit folderOpened(QByteArray::fromStdString(*folder));
    emit activationRequested();
}

void bringToFront(QWindow& window)
{
    if (window.visibility() == QWindow::Minimized || !window.isVisible())
        window.showNormal();
    window.raise();
    window.requestActivate();
}

} // namespace corvalinth::app
