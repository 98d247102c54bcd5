#pragma once

#include <cstdint>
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

// The mount id of `name` in the folder `dirFd` (of `dirFd` itself when
// `name` is empty), never following a link.
std::optional<std::uint64_t> mountIdOf(int dirFd, const char* name);

// True when the entry is the root of a mount: a disk, or a bind mount of
// part of the same disk, is mounted there. `parentMountId` is the mount id
// of the folder holding it, for kernels that do not flag mount roots.
bool isMountRoot(unsigned long long attributes, unsigned long long attributesMask, std::uint64_t mountId,
                 std::uint64_t parentMountId);

} // namespace corvalinth::platform
