/*
 * Snapshots the platform's mount entries into a map keyed by mount ID, then judges from that copy
 * whether two IDs share a file system.
 */
#include "storage/scan/scanner_mounts.h"

#include "platform/mount_table.h"

namespace corvalinth {

MountTable MountTable::current()
{
    MountTable table;
    if (auto mounts = platform::mountTable())
        for (const platform::MountEntry& m : *mounts)
            table.mounts_[m.id] = Mount{m.source, m.type, m.device};
    return table;
}

bool MountTable::sameFileSystem(std::uint64_t outerMountID, std::uint64_t innerMountID) const
{
    if (outerMountID == innerMountID)
        return true;
    auto outer = mounts_.find(outerMountID);
    auto inner = mounts_.find(innerMountID);
    if (outer == mounts_.end() || inner == mounts_.end())
        return false;
    const Mount& a = outer->second;
    const Mount& b = inner->second;
    // An empty source identifies nothing, so two different mounts without one stay distinct even
    // if type and device agree.
    return !a.source.empty() && a.source == b.source && a.type == b.type && a.device == b.device;
}

} // namespace corvalinth
