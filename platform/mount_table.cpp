#include "platform/mount_table.h"

#include "platform/path_text.h"

#include <fcntl.h>
#include <libmount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace corvalinth::platform {

namespace {

std::string text(const char* value) { return value ? std::string(value) : std::string(); }

} // namespace

std::optional<std::vector<MountEntry>> mountTable()
{
    struct libmnt_table* table = mnt_new_table();
    if (!table)
        return std::nullopt;
    if (mnt_table_parse_file(table, "/proc/self/mountinfo") != 0) {
        mnt_unref_table(table);
        return std::nullopt;
    }
    std::vector<MountEntry> out;
    struct libmnt_iter* iter = mnt_new_iter(MNT_ITER_FORWARD);
    struct libmnt_fs* fs = nullptr;
    while (iter && mnt_table_next_fs(table, iter, &fs) == 0) {
        MountEntry entry;
        entry.id = static_cast<std::uint64_t>(mnt_fs_get_id(fs));
        entry.target = text(mnt_fs_get_target(fs));
        entry.source = text(mnt_fs_get_source(fs));
        entry.type = text(mnt_fs_get_fstype(fs));
        entry.device = static_cast<std::uint64_t>(mnt_fs_get_devno(fs));
        out.push_back(std::move(entry));
    }
    mnt_free_iter(iter);
    mnt_unref_table(table);
    return out;
}

std::optional<std::string> mountTarget(std::uint64_t mountId)
{
    auto table = mountTable();
    if (!table)
        return std::nullopt;
    // A later entry with the same id cannot exist, but a mount stacked on
    // the same point can: the id decides, never the path.
    for (const auto& entry : *table)
        if (entry.id == mountId && !entry.target.empty())
            return entry.target;
    return std::nullopt;
}

std::optional<std::vector<std::string>> mountPointsWithin(const std::string& folder)
{
    auto table = mountTable();
    if (!table)
        return std::nullopt;
    std::vector<std::string> out;
    for (const auto& entry : *table)
        if (!entry.target.empty() && isSameOrInside(entry.target, folder))
            out.push_back(entry.target);
    return out;
}

bool isMountRoot(const struct statx& entry, const struct statx& holder)
{
    if ((entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    if (entry.stx_mnt_id != 0 && holder.stx_mnt_id != 0 && entry.stx_mnt_id != holder.stx_mnt_id)
        return true;
    return makedev(entry.stx_dev_major, entry.stx_dev_minor) != makedev(holder.stx_dev_major, holder.stx_dev_minor);
}

} // namespace corvalinth::platform
