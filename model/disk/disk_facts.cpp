// Disk facts: the capacity of the scan root's volume, the access probes, what
// the Trash holds, and the watch that keeps the capacity current. Every
// file-system read runs on a worker; the GUI thread only stores results.
#include "model/disk/disk_state.h"

#include "model/background.h"
#include "storage/trash/owner_check.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace corvalinth::model {
namespace {

constexpr int kWatchIntervalMs = 5000;

} // namespace

bool DiskState::isApplicationActive() const
{
    if (activeOverride_)
        return *activeOverride_;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
           && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void DiskState::setActiveOverride(std::optional<bool> active)
{
    const bool was = isApplicationActive();
    activeOverride_ = active;
    if (!was && isApplicationActive() && activationObserver_)
        refresh();
}

void DiskState::refresh()
{
    measureVolume();
    setHasFullDiskAccess(OwnerCheck::hasFullDiskAccess());
    refreshTrash();
}

void DiskState::measureVolume()
{
    // A newer measurement wins over one still out.
    const quint64 refresh = ++volumeRefreshes_;
    QPointer<DiskState> disk(this);
    runInBackground([disk, refresh, path = volumePath_()] {
        DiskInfo info = DiskInfo::measure(path);
        applyOnGuiThread(disk, [refresh, info](DiskState& d) {
            if (d.volumeRefreshes_ == refresh)
                d.setVolume(info);
        });
    });
}

void DiskState::refreshTrash()
{
    const quint64 generation = advanceTrashGeneration();
    const std::optional<Trash::Stamp> known = trashStamp_.value();
    QPointer<DiskState> disk(this);
    runInBackground([disk, generation, known] {
        const std::optional<Trash::Stamp> now = Trash::stamp();
        // Unchanged since the last applied measurement: nothing to do.
        if (now && known && *now == *known)
            return;
        const Trash::Contents contents = Trash::contents();
        applyOnGuiThread(disk, [generation, now, contents](DiskState& d) {
            if (d.trashGeneration() != generation)
                return;
            d.setTrash(contents);
            d.setTrashStamp(contents.isUnreadable ? std::nullopt : now);
        });
    });
}

void DiskState::startMonitor()
{
    if (watch_)
        return;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        activationObserver_ =
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && !activeOverride_)
                    refresh();
            });
    watch_ = new QTimer(this);
    watch_->setTimerType(Qt::PreciseTimer);
    watch_->setInterval(kWatchIntervalMs);
    connect(watch_, &QTimer::timeout, this, &DiskState::watchVolume);
    watch_->start();
}

void DiskState::watchVolume()
{
    // Skipped while the application is in the background, and while the
    // previous measurement (a slow mount) is still out.
    if (!isApplicationActive() || watchMeasuring_)
        return;
    watchMeasuring_ = true;
    // Like a refresh, but it yields to any refresh started after it.
    const quint64 refresh = volumeRefreshes_;
    QPointer<DiskState> disk(this);
    runInBackground([disk, refresh, path = volumePath_()] {
        DiskInfo info = DiskInfo::measure(path);
        applyOnGuiThread(disk, [refresh, info](DiskState& d) {
            d.watchMeasuring_ = false;
            if (d.volumeRefreshes_ == refresh)
                d.setVolume(info);
        });
    });
}

bool DiskState::recheckAccess()
{
    refresh(); // which checks the access again
    QPointer<DiskState> disk(this);
    runInBackground([disk] {
        auto blocked = OwnerCheck::unreadableProtectedFolders();
        applyOnGuiThread(disk, [blocked = std::move(blocked)](DiskState& d) { d.setBlockedLocations(blocked); });
    });
    return hasFullDiskAccess_.value();
}

} // namespace corvalinth::model
