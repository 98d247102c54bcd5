#pragma once

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <string>
#include <vector>

// The mount table of this process, read through libmount. Mount ids are the
// ones statx reports as stx_mnt_id (the first column of mountinfo).
namespace corvalinth::platform {

struct MountEntry {
    std::uint64_t id = 0;
    std::string target; // the mount point, every link resolved
    std::string source;
    std::string type;
    std::uint64_t device = 0; // the file system's own device (major:minor in the table)
    std::string root;         // the folder of the file system mounted there ("/" for the whole of it)
    std::string subvolume;    // btrfs: the subvolume mounted there (its own top), else ""
};

// Whether the mount shows only part of its file system: a bind mount of a
// folder (mount --bind /var/lib/x ~/x) rather than the file system itself
// (or, on btrfs, one of its subvolumes, whose top is the subvolume).
bool isBindOfPart(const MountEntry& entry);

// Where a location seen through a mount really is. `path` is how this
// process names it through the mount `mountId` (at or below the mount's
// target). The location within the file system is the mount's root plus
// the part of `path` below the target; it is named through the mount of the
// same file system that shows the most of it (the one with the shortest
// root, the earliest of equals), so a bind mount of /var/lib/x at ~/x gives
// /var/lib/x/... for ~/x/.... Without such a mount it is named by its
// location within the file system. Absent when the table cannot be read or
// the mount or path does not fit it.
struct RealLocation {
    std::string path;          // where it really is
    std::string seen;          // how this process names it (through the mount it was reached by)
    bool onBindOfPart = false; // reached through a mount of only part of its file system
};
std::optional<RealLocation> realLocation(std::uint64_t mountId, const std::string& path);
// The same for an open folder (or file), named as /proc tells it; absent
// where /proc cannot say (a real path longer than the kernel reports, a
// deleted folder). On kernels that report no mount ids the name /proc gives
// is taken as it is.
std::optional<RealLocation> realLocationOf(int fd);
// The same for a path, every link on it followed; absent when it cannot be
// opened.
std::optional<RealLocation> realLocationOf(const std::string& path);

// Every mount, in table order; absent when the table cannot be read.
std::optional<std::vector<MountEntry>> mountTable();

// The mount with this id; absent when it is not listed.
std::optional<MountEntry> mountEntry(std::uint64_t mountId);
// The mount point of the mount with this id; absent when it is not listed.
std::optional<std::string> mountTarget(std::uint64_t mountId);

// The mount points at or below `folder` (a real location, no links), in
// table order; absent when the table cannot be read.
std::optional<std::vector<std::string>> mountPointsWithin(const std::string& folder);

// True when `entry` is the root of a mount: a disk, or a bind mount of part
// of the same disk, is mounted there. `holder` is the folder holding it (its
// mount id serves kernels that do not flag mount roots; another device is a
// mount whatever the flags say). Both need STATX_MNT_ID asked for.
bool isMountRoot(const struct statx& entry, const struct statx& holder);

} // namespace corvalinth::platform
