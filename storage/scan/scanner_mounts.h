#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace corvalinth {

// This process's mount table, read once, so the scanner can
// tell another mount of the same file system (a Btrfs subvolume mounted on
// its own, a bind mount) from another file system.
class MountTable {
public:
    // The table as it is now; empty when it cannot be read.
    static MountTable current();

    // Whether the mount `inner` shows the same file system as the mount
    // `outer`: the same source and type in the table, and the same
    // superblock. The superblock test keeps two separate RAM file systems
    // (both "tmpfs" from "tmpfs") apart. Unknown mounts are never the same.
    bool sameFileSystem(std::uint64_t outerMountID, std::uint64_t innerMountID) const;

    std::size_t size() const { return mounts_.size(); }

private:
    struct Mount {
        std::string source;
        std::string type;
        std::uint64_t device = 0;
    };
    std::unordered_map<std::uint64_t, Mount> mounts_;
};

} // namespace corvalinth
