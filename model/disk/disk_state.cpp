#include "model/disk/disk_state.h"

#include "model/property_store.h"

#include "platform/xdg_paths.h"
#include "storage/trash/owner_check.h"

namespace corvalinth {

DiskState::DiskState(VolumePath volumePath, QObject* parent)
    : QObject(parent), volumePath_(std::move(volumePath)),
      // A hung mount must not hold the window: the first answer comes from a worker.
      volume_(0, 0, QString(), QString::fromStdString(platform::homeFolder())),
      hasFullDiskAccess_(OwnerCheck::hasFullDiskAccess())
{
    measureVolume();
}

void DiskState::setVolume(DiskInfo value)
{
    storeOnChange(this, volume_, std::move(value), &DiskState::volumeChanged);
}

void DiskState::setHasFullDiskAccess(bool value)
{
    storeOnChange(this, hasFullDiskAccess_, value, &DiskState::hasFullDiskAccessChanged);
}

void DiskState::setBlockedLocations(std::vector<std::string> value)
{
    storeOnChange(this, blockedLocations_, std::move(value), &DiskState::blockedLocationsChanged);
}

void DiskState::setUnmeasuredVolumes(std::vector<std::string> value)
{
    storeOnChange(this, unmeasuredVolumes_, std::move(value), &DiskState::unmeasuredVolumesChanged);
}

void DiskState::setTrash(Trash::Contents value)
{
    storeAlways(this, trash_, std::move(value), &DiskState::trashChanged);
}

void DiskState::setTrashStamp(std::optional<Trash::Stamp> value)
{
    storeOnChange(this, trashStamp_, std::move(value), &DiskState::trashStampChanged);
}

void DiskState::setTrashGeneration(quint64 value)
{
    storeOnChange(this, trashGeneration_, value, &DiskState::trashGenerationChanged);
}

quint64 DiskState::advanceTrashGeneration()
{
    return advanceCounter(this, trashGeneration_, &DiskState::trashGenerationChanged);
}

void DiskState::setIsEmptyingTrash(bool value)
{
    storeOnChange(this, isEmptyingTrash_, value, &DiskState::isEmptyingTrashChanged);
}

} // namespace corvalinth
