#include "model/map/volume_usage.h"

#include <sys/statvfs.h>

#include <limits>

namespace corvalinth {

std::int64_t usedBytes(std::uint64_t blocks, std::uint64_t freeBlocks, std::uint64_t fragmentSize)
{
    const std::uint64_t used = blocks > freeBlocks ? blocks - freeBlocks : 0;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (fragmentSize != 0 && used > kMax / fragmentSize)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(used * fragmentSize);
}

std::optional<std::int64_t> usedBytesOfVolume(const std::string& path)
{
    struct statvfs facts {};
    if (::statvfs(path.c_str(), &facts) != 0)
        return std::nullopt;
    const std::uint64_t unit = facts.f_frsize ? facts.f_frsize : facts.f_bsize;
    return usedBytes(facts.f_blocks, facts.f_bfree, unit);
}

} // namespace corvalinth
