#pragma once

#include "model/disk_info.h"
#include "model/job_records.h"
#include "storage/trash/trash.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace corvalinth::model {

// Facts about the disk: the capacity of the scan root's volume, the access
// probes, what the Trash holds, and the watch that keeps the capacity
// current. Every file-system read runs on a worker; the GUI thread only
// stores results.
class DiskState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(corvalinth::model::DiskInfo volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(corvalinth::model::TrashContentsRecord trash READ qmlTrash NOTIFY trashChanged)

public:
    // The path whose volume is measured (the scan root), read at each measurement.
    using VolumePath = std::function<std::string()>;
    // Starts measuring the volume at once; until it answers the volume is
    // not known (zero bytes).
    DiskState(VolumePath volumePath, QObject* parent);

    const DiskInfo& volume() const { return volume_; }
    void setVolume(DiskInfo value);
    // Always true on Linux: nothing guards folders from their owner.
    bool hasFullDiskAccess() const { return hasFullDiskAccess_; }
    void setHasFullDiskAccess(bool value);
    const std::vector<std::string>& blockedLocations() const { return blockedLocations_; }
    void setBlockedLocations(std::vector<std::string> value);
    // Other volumes mounted below the scan root, left out of its measure.
    const std::vector<std::string>& unmeasuredVolumes() const { return unmeasuredVolumes_; }
    void setUnmeasuredVolumes(std::vector<std::string> value);
    const Trash::Contents& trash() const { return trash_; }
    void setTrash(Trash::Contents value);
    // The Trash as it was when `trash` was measured; unchanged, nothing is read again.
    const std::optional<Trash::Stamp>& trashStamp() const { return trashStamp_; }
    void setTrashStamp(std::optional<Trash::Stamp> value);
    quint64 trashGeneration() const { return trashGeneration_; }
    void setTrashGeneration(quint64 value);
    // Grows by one and returns the new value; a Trash measurement applies
    // only while the counter still holds the value it started under.
    quint64 advanceTrashGeneration();
    bool isEmptyingTrash() const { return isEmptyingTrash_; }
    void setIsEmptyingTrash(bool value);

    // Measures the volume, the access and the Trash again.
    void refresh();
    void refreshTrash();
    // The watch: every 5 s while the application is active, and on each
    // return to it. Started once; later calls do nothing.
    void startMonitor();
    bool isMonitoring() const { return watch_ != nullptr; }
    // Measures again and looks for protected folders that cannot be read;
    // answers the access at once.
    bool recheckAccess();
    // Whether the application is active (has a focused window); the watch
    // measures only then. Tests may decide it.
    void setActiveOverride(std::optional<bool> active);

    corvalinth::model::TrashContentsRecord qmlTrash() const { return TrashContentsRecord(trash_); }

signals:
    void volumeChanged();
    void hasFullDiskAccessChanged();
    void blockedLocationsChanged();
    void unmeasuredVolumesChanged();
    void trashChanged();
    void trashStampChanged();
    void trashGenerationChanged();
    void isEmptyingTrashChanged();

private:
    bool isApplicationActive() const;
    void measureVolume();
    void watchVolume();

    VolumePath volumePath_;
    Q_OBJECT_BINDABLE_PROPERTY(DiskState, DiskInfo, volume_, &DiskState::volumeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DiskState, bool, hasFullDiskAccess_, true,
                                         &DiskState::hasFullDiskAccessChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DiskState, std::vector<std::string>, blockedLocations_,
                               &DiskState::blockedLocationsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DiskState, std::vector<std::string>, unmeasuredVolumes_,
                               &DiskState::unmeasuredVolumesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DiskState, Trash::Contents, trash_, &DiskState::trashChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DiskState, std::optional<Trash::Stamp>, trashStamp_, &DiskState::trashStampChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DiskState, quint64, trashGeneration_, 0, &DiskState::trashGenerationChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DiskState, bool, isEmptyingTrash_, false, &DiskState::isEmptyingTrashChanged)

    QTimer* watch_ = nullptr; // a child, made by startMonitor()
    QMetaObject::Connection activationObserver_;
    std::optional<bool> activeOverride_;
    // A newer measurement wins over one still out.
    quint64 volumeRefreshes_ = 0;
    bool watchMeasuring_ = false;
};

} // namespace corvalinth::model
