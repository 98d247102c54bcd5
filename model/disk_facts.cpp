// Disk facts: the capacity of the scan root's volume, the access probes, what
// the Trash holds, and the watch that keeps the capacity current. Every
// file-system read runs on a worker; the GUI thread only stores results.
#include "model/app_model.h"
#include "model/background.h"

#include <QGuiApplication>
#include <QTimer>

namespace corvalinth {
namespace {

constexpr int kWatchIntervalMs = 5000;

} // namespace

bool AppModel::isApplicationActive() const
{
    if (activeOverride_)
        return *activeOverride_;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
           && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void AppModel::setActiveOverride(std::optional<bool> active)
{
    const bool was = isApplicationActive();
    activeOverride_ = active;
    if (!was && isApplicationActive() && activationObserver_)
        refreshDisk();
}

void AppModel::refreshDisk()
{
    measureDisk();
    setHasFullDiskAccess(OwnerCheck::hasFullDiskAccess());
    refreshTrash();
}

void AppModel::measureDisk()
{
    // A newer measurement wins over one still out.
    const quint64 refresh = ++diskRefreshes_;
    QPointer<AppModel> model(this);
    runInBackground([model, refresh, path = scanRootPath_] {
        DiskInfo info = DiskInfo::measure(path);
        applyOnGuiThread(model, [refresh, info](AppModel& m) {
            if (m.diskRefreshes_ == refresh)
                m.setDisk(info);
        });
    });
}

void AppModel::refreshTrash()
{
    const quint64 generation = advanceTrashGeneration();
    const std::optional<Trash::Stamp> known = trashStamp_;
    QPointer<AppModel> model(this);
    runInBackground([model, generation, known] {
        const std::optional<Trash::Stamp> now = Trash::stamp();
        // Unchanged since the last applied measurement: nothing to do.
        if (now && known && *now == *known)
            return;
        const Trash::Contents contents = Trash::contents();
        applyOnGuiThread(model, [generation, now, contents](AppModel& m) {
            if (m.trashGeneration() != generation)
                return;
            m.setTrash(contents);
            m.setTrashStamp(contents.isUnreadable ? std::nullopt : now);
        });
    });
}

void AppModel::startDiskMonitor()
{
    if (diskMonitor_)
        return;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        setActivationObserver(
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && !activeOverride_)
                    refreshDisk();
            }));
    else
        setActivationObserver(QMetaObject::Connection());
    auto* watch = new QTimer(this);
    watch->setTimerType(Qt::PreciseTimer);
    watch->setInterval(kWatchIntervalMs);
    connect(watch, &QTimer::timeout, this, &AppModel::watchVolume);
    watch->start();
    setDiskMonitor(watch);
}

void AppModel::watchVolume()
{
    // Skipped while the application is in the background, and while the
    // previous measurement (a slow mount) is still out.
    if (!isApplicationActive() || watchMeasuring_)
        return;
    watchMeasuring_ = true;
    // Like a refresh, but it yields to any refresh started after it.
    const quint64 refresh = diskRefreshes_;
    QPointer<AppModel> model(this);
    runInBackground([model, refresh, path = scanRootPath_] {
        DiskInfo info = DiskInfo::measure(path);
        applyOnGuiThread(model, [refresh, info](AppModel& m) {
            m.watchMeasuring_ = false;
            if (m.diskRefreshes_ == refresh)
                m.setDisk(info);
        });
    });
}

bool AppModel::recheckAccess()
{
    refreshDisk(); // which checks the access again
    QPointer<AppModel> model(this);
    runInBackground([model] {
        auto blocked = OwnerCheck::unreadableProtectedFolders();
        applyOnGuiThread(model, [blocked = std::move(blocked)](AppModel& m) { m.setBlockedLocations(blocked); });
    });
    return hasFullDiskAccess_;
}

} // namespace corvalinth
