#pragma once

#include "tests/support/loop_volume.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvalinth::testing {

// A small Btrfs file system on a loop device, made in `folder` and mounted
// at `folder`/volume; every mount made through it is detached on every way
// out. Making and mounting need mkfs.btrfs and root: tests check
// `mounted()` and skip where it is not allowed.
class BtrfsVolume {
public:
    explicit BtrfsVolume(const std::filesystem::path& folder);
    ~BtrfsVolume();
    BtrfsVolume(const BtrfsVolume&) = delete;
    BtrfsVolume& operator=(const BtrfsVolume&) = delete;

    bool mounted() const { return volume_.mounted(); }
    const std::filesystem::path& root() const { return volume_.root(); }

    // Creates a subvolume at `path` (inside the volume); false on failure.
    bool createSubvolume(const std::filesystem::path& path);
    // Mounts the subvolume named `subvolume` (relative to the volume's top)
    // of the same device at the existing folder `at`; false on failure.
    bool mountSubvolume(const std::string& subvolume, const std::filesystem::path& at);

private:
    LoopVolume volume_;
    std::string device_;
    std::vector<std::filesystem::path> extraMounts_;
};

} // namespace corvalinth::testing
