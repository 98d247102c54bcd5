/*
 * Reads the kernel's mount list through libmount into plain entries and works out from them where
 * a path seen through a bind mount really is. mountTable takes a fresh snapshot at each call, so
 * the lookups share no state and an answer can be outdated once mounts change. realLocationOf
 * turns a path into a descriptor, and a descriptor into a name and a mount id; realLocation then
 * translates that pair through the table.
 */
#include "platform/mount_table.h"

#include "platform/path_text.h"

#include <fcntl.h>
#include <libmount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>

namespace corvalinth::platform {

namespace {

// libmount answers null for a field that is not there, and building a std::string from null is
// undefined.
std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

} // namespace

std::optional<std::vector<MountEntry>> mountTable()
{
    struct libmnt_table* table = mnt_new_table();
    if (!table)
        return std::nullopt;
    // The table is a counted C object, so each way out from here on has to release it by hand.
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
        entry.root = text(mnt_fs_get_root(fs));
        // The value points into libmount's own option string and does not end in a zero byte, so
        // it is copied by its size, before the table is released.
        char* value = nullptr;
        std::size_t size = 0;
        if (entry.type == "btrfs" && mnt_fs_get_option(fs, "subvol", &value, &size) == 0 && value)
            entry.subvolume = std::string(value, size);
        out.push_back(std::move(entry));
    }
    mnt_free_iter(iter);
    mnt_unref_table(table);
    return out;
}

std::optional<MountEntry> mountEntry(std::uint64_t mountId)
{
    auto table = mountTable();
    if (!table)
        return std::nullopt;
    // A mount stacked on the same point can exist: the id decides, never
    // the path.
    for (auto& entry : *table)
        if (entry.id == mountId && !entry.target.empty())
            return std::move(entry);
    return std::nullopt;
}

std::optional<std::string> mountTarget(std::uint64_t mountId)
{
    auto entry = mountEntry(mountId);
    return entry ? std::optional<std::string>(entry->target) : std::nullopt;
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

bool isBindOfPart(const MountEntry& entry)
{
    // On btrfs the root of an ordinary mount is its subvolume: root "/@home" with subvolume
    // "/@home" is whole, root "/@home/x" is a part. Elsewhere any root but "/" is a part. An empty
    // root counts as whole.
    const std::string top = entry.subvolume.empty() ? std::string("/") : entry.subvolume;
    return !entry.root.empty() && entry.root != top;
}

std::optional<RealLocation> realLocation(std::uint64_t mountId, const std::string& path)
{
    // One snapshot serves both searches below, so the two pointers into it can be compared and
    // stay valid to the end.
    auto table = mountTable();
    if (!table)
        return std::nullopt;
    const MountEntry* mount = nullptr;
    for (const auto& entry : *table)
        if (entry.id == mountId)
            mount = &entry;
    if (!mount || mount->target.empty() || mount->root.empty() || !isSameOrInside(path, mount->target))
        return std::nullopt;
    // For target "/home/u/x", root "/var/lib/x" and path "/home/u/x/a", this is "/a", and the
    // location within the file system becomes "/var/lib/x/a". The target "/" is cut apart from the
    // rest because its slash is also the separator.
    const std::string below = mount->target == "/" ? path.substr(1) : path.substr(mount->target.size());
    auto join = [](const std::string& folder, std::string_view rest) {
        while (!rest.empty() && rest.front() == '/')
            rest.remove_prefix(1);
        return rest.empty() ? folder : childPath(folder, rest);
    };
    const std::string within = join(mount->root, below); // the location within its file system

    // The mount of the same file system that shows the most of it.
    const MountEntry* widest = nullptr;
    // This finds at least the mount itself, since the location lies inside its root, so the
    // pointer is not null afterwards. The strict comparison keeps the earliest of equal roots.
    for (const auto& entry : *table)
        if (entry.device == mount->device && !entry.root.empty() && !entry.target.empty()
            && isSameOrInside(within, entry.root) && (!widest || entry.root.size() < widest->root.size()))
            widest = &entry;
    RealLocation out;
    out.seen = path;
    out.onBindOfPart = isBindOfPart(*mount);
    if (widest == mount && out.onBindOfPart) {
        out.path = within; // shown nowhere else here: named by its place in its file system
    } else {
        // A file system mounted whole at "/mnt/disk" turns "/var/lib/x/a" into
        // "/mnt/disk/var/lib/x/a". With a longer root, that root is cut off first; join drops the
        // slash left in front.
        const std::string_view rest = std::string_view(within).substr(widest->root == "/" ? 0 : widest->root.size());
        out.path = join(widest->target, rest);
    }
    return out;
}

std::optional<RealLocation> realLocationOf(int fd)
{
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    // readlink adds no end and cuts silently, so a filled buffer may hold a shortened name and is
    // refused. A pipe or socket reads as "pipe:[123]", without a leading slash, and has no
    // location.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer) || buffer[0] != '/')
        return std::nullopt;
    const std::string named(buffer, static_cast<std::size_t>(n));
    struct statx st {};
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so the answer cannot
    // concern something else put at that name meanwhile.
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0)
        return std::nullopt;
    if (!(st.stx_mask & STATX_MNT_ID))
        return RealLocation{named, named, false};
    return realLocation(st.stx_mnt_id, named);
}

std::optional<RealLocation> realLocationOf(const std::string& path)
{
    // O_PATH needs no read permission on the target itself, and does not open a device or FIFO for
    // use.
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto location = realLocationOf(fd);
    close(fd);
    return location;
}

bool isMountRoot(const struct statx& entry, const struct statx& holder)
{
    // The mask tells whether the flag is reported at all; without it a clear flag means nothing.
    if ((entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    // An id of 0 counts as not reported, so two ids are compared when both are there.
    if (entry.stx_mnt_id != 0 && holder.stx_mnt_id != 0 && entry.stx_mnt_id != holder.stx_mnt_id)
        return true;
    return makedev(entry.stx_dev_major, entry.stx_dev_minor) != makedev(holder.stx_dev_major, holder.stx_dev_minor);
}

} // namespace corvalinth::platform
