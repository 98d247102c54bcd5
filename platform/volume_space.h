#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The block counts of the file system holding a path, as statvfs gives them:
// the one place the program asks the file system how full it is.
namespace corvalinth::platform {

struct VolumeSpace {
    std::uint64_t blocks = 0;          // all of the file system's blocks
    std::uint64_t freeBlocks = 0;      // free ones, those kept for the administrator included
    std::uint64_t availableBlocks = 0; // free ones an ordinary user may write to
    std::uint64_t blockSize = 0;       // bytes per block (the fragment size the counts are in)
    bool readOnly = false;             // mounted read-only: nobody may write, whatever the counts say
};

// Nothing when `path` is empty or the file system cannot be asked. Blocks on
// the file system: never on the GUI thread.
std::optional<VolumeSpace> readVolumeSpace(const std::string& path);

} // namespace corvalinth::platform
