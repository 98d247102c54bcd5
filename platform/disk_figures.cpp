#include "platform/disk_figures.h"

#include <algorithm>
#include <limits>

namespace corvalinth::platform {
namespace {

// Blocks as bytes, saturating instead of overflowing on an absurd reading.
std::int64_t bytes(std::uint64_t blocks, std::uint64_t blockSize)
{
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (blockSize != 0 && blocks > kMax / blockSize)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(blocks * blockSize);
}

int percentRoundedUp(std::int64_t used, std::int64_t free)
{
    const __int128 whole = static_cast<__int128>(used) + free;
    if (whole <= 0)
        return 0;
    const __int128 scaled = static_cast<__int128>(used) * 100;
    return static_cast<int>((scaled + whole - 1) / whole);
}

} // namespace

std::optional<DiskFigures> diskFigures(const VolumeSpace& space)
{
    if (space.blocks == 0 || space.blockSize == 0)
        return std::nullopt;
    // Odd readings (more free blocks than blocks, more available than free,
    // as some network file systems answer) never make a figure negative.
    const std::uint64_t freeBlocks = std::min(space.freeBlocks, space.blocks);
    const std::uint64_t availableBlocks = space.readOnly ? freeBlocks : space.availableBlocks;
    DiskFigures f;
    f.size = bytes(space.blocks, space.blockSize);
    f.used = bytes(space.blocks - freeBlocks, space.blockSize);
    f.free = bytes(availableBlocks, space.blockSize);
    f.reserved = bytes(freeBlocks > availableBlocks ? freeBlocks - availableBlocks : 0, space.blockSize);
    f.usedPercent = percentRoundedUp(f.used, f.free);
    f.readOnly = space.readOnly;
    return f;
}

} // namespace corvalinth::platform
