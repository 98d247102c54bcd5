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
};

// Every mount, in table order; absent when the table cannot be read.
std::optional<std::vector<MountEntry>> mountTable();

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
