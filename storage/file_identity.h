#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct statx;

namespace corvalinth {

// What an item was when it was measured: device, inode and, where the file
// system records it, the birth time. Compared again right before the item is
// moved. The birth time matters on ext4, which hands a freed inode number
// straight to the next file created in the same folder, so device and inode
// alone would let a re-created item pass for the measured one.
struct FileIdentity {
    std::uint64_t device = 0;   // makedev(major, minor) of the file system entry
    std::uint64_t inode = 0;
    bool hasBirthTime = false;  // false where the file system keeps no birth time
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;

    // The identity of the entry at `path` itself (a symbolic link is never
    // followed); absent when it cannot be examined.
    static std::optional<FileIdentity> of(const std::string& path);
    // The identity of `name` relative to the open folder `dirFd` (or of
    // `dirFd` itself when `name` is empty), never following a link.
    static std::optional<FileIdentity> ofEntry(int dirFd, const char* name);
    // Builds the identity from a statx record (which must hold STATX_INO).
    static FileIdentity fromStatx(const struct statx& st);
};

} // namespace corvalinth
