/*
 * Works out the bytes in use from block counts, clamped at both ends: more free blocks than blocks
 * gives 0.
 */
#include "model/map/volume_usage.h"

#include "platform/volume_space.h"

#include <limits>

namespace corvalinth::model {

std::int64_t usedBytes(std::uint64_t blocks, std::uint64_t freeBlocks, std::uint64_t fragmentSize)
{
    const std::uint64_t used = blocks > freeBlocks ? blocks - freeBlocks : 0;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Divides because the product itself could wrap; the zero test guards the division.
    if (fragmentSize != 0 && used > kMax / fragmentSize)
        return std::numeric_limits<std::int64_t>::max();
    // 100 blocks with 40 free at 4,096 bytes give 245,760.
    return static_cast<std::int64_t>(used * fragmentSize);
}

std::optional<std::int64_t> usedBytesOfVolume(const std::string& path)
{
    const auto space = platform::readVolumeSpace(path);
    if (!space)
        return std::nullopt;
    return usedBytes(space->blocks, space->freeBlocks, space->blockSize);
}

} // namespace corvalinth::model
