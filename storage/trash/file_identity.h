#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct statx;

namespace corvalinth {

// What an item was when it was measured: device, inode and, where the file
// system records them, the birth time and the inode generation. Compared
// again right before the item is moved. ext4 hands a freed inode number
// straight to the next file created in the same folder, so device and inode
// alone would let a re-created item pass for the measured one; the birth
// time tells them apart where it is kept, and the generation (which the file
// system changes each time it reuses an inode number) where it is not, as
// on ext4 made with small inodes or on ext2/3.
struct FileIdentity {
    std::uint64_t device = 0; // makedev(major, minor) of the file system entry
    std::uint64_t inode = 0;
    bool hasBirthTime = false; // false where the file system keeps no birth time
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;
    bool hasGeneration = false; // false where the file system gives none (or it could not be asked)
    std::uint32_t generation = 0;

    bool operator==(const FileIdentity&) const = default;

    // The identity of the entry at `path` itself (a symbolic link is never
    // followed); absent when it cannot be examined (errno tells why).
    static std::optional<FileIdentity> of(const std::string& path);
    // The identity of `name` relative to the open folder `dirFd` (or of
    // `dirFd` itself when `name` is empty), never following a link.
    static std::optional<FileIdentity> ofEntry(int dirFd, const char* name);
    // The same from a statx record of that entry already taken (which must
    // hold STATX_TYPE and STATX_INO): only the generation is asked for.
    static FileIdentity ofEntry(int dirFd, const char* name, const struct statx& st);
    // Builds the identity from a statx record alone (no generation).
    static FileIdentity fromStatx(const struct statx& st);
};

} // namespace corvalinth
