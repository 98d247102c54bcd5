/*
 * Reads this process's mount list through libmount into a map keyed by mount ID, which later
 * comparisons use without rereading it.
 */
#include "storage/scanner_mounts.h"

#include <libmount.h>

namespace corvalinth {

MountTable MountTable::current()
{
    MountTable table;
    libmnt_table* mounts = mnt_new_table_from_file("/proc/self/mountinfo");
    if (!mounts)
        return table;
    libmnt_iter* it = mnt_new_iter(MNT_ITER_FORWARD);
    libmnt_fs* fs = nullptr;
    while (it && mnt_table_next_fs(mounts, it, &fs) == 0) {
        const int id = mnt_fs_get_id(fs);
        if (id < 0)
            continue;
        const char* source = mnt_fs_get_source(fs);
        const char* type = mnt_fs_get_fstype(fs);
        // The strings belong to the libmount table, so they are copied before it is released; a
        // null source becomes empty and then matches no other mount.
        table.mounts_[static_cast<std::uint64_t>(id)] =
            Mount{source ? source : "", type ? type : "", static_cast<std::uint64_t>(mnt_fs_get_devno(fs))};
    }
    mnt_free_iter(it);
    mnt_unref_table(mounts);
    return table;
}

bool MountTable::sameFileSystem(std::uint64_t outerMountID, std::uint64_t innerMountID) const
{
    // Needs no table entry, so a mount still matches itself when the list could not be read.
    if (outerMountID == innerMountID)
        return true;
    auto outer = mounts_.find(outerMountID);
    auto inner = mounts_.find(innerMountID);
    if (outer == mounts_.end() || inner == mounts_.end())
        return false;
    const Mount& a = outer->second;
    const Mount& b = inner->second;
    return !a.source.empty() && a.source == b.source && a.type == b.type && a.device == b.device;
}

} // namespace corvalinth
