/*
 * Sets up the disk facts and stores each new one, with change signals raised by the bindable
 * properties. Measurements run on workers and come back through these setters on the GUI thread.
 */
#include "model/disk/disk_state.h"

#include "model/property_store.h"

#include "platform/xdg_paths.h"
#include "storage/trash/owner_check.h"

namespace corvalinth::model {

DiskState::DiskState(VolumePath volumePath, QObject* parent)
    : QObject(parent), volumePath_(std::move(volumePath)),
      // A hung mount must not hold the window: the first answer comes from a worker.
      volume_(DiskInfo::notMeasured(QString::fromStdString(platform::homeFolder()))),
      hasFullDiskAccess_(OwnerCheck::hasFullDiskAccess())
{
    // Calls volumePath_ right here, before the constructor returns, so the function must not be
    // empty and must already be able to answer. The result is queued, so it cannot arrive during
    // construction.
    measureVolume();
}

void DiskState::setVolume(DiskInfo value)
{
    volume_.setValue(std::move(value));
}

void DiskState::setHasFullDiskAccess(bool value)
{
    hasFullDiskAccess_.setValue(value);
}

void DiskState::setBlockedLocations(std::vector<std::string> value)
{
    blockedLocations_.setValue(std::move(value));
}

void DiskState::setUnmeasuredVolumes(std::vector<std::string> value)
{
    unmeasuredVolumes_.setValue(std::move(value));
}

void DiskState::setTrash(Trash::Contents value)
{
    storeAlways(trash_, std::move(value));
}

// An empty stamp makes the next refreshTrash() read the contents again.
void DiskState::setTrashStamp(std::optional<Trash::Stamp> value)
{
    trashStamp_.setValue(std::move(value));
}

void DiskState::setTrashGeneration(quint64 value)
{
    trashGeneration_.setValue(value);
}

quint64 DiskState::advanceTrashGeneration()
{
    return advanceCounter(trashGeneration_);
}

void DiskState::setIsEmptyingTrash(bool value)
{
    isEmptyingTrash_.setValue(value);
}

} // namespace corvalinth::model
