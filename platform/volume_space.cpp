#include "platform/volume_space.h"

#include <sys/statvfs.h>

namespace corvalinth::platform {

std::optional<VolumeSpace> readVolumeSpace(const std::string& path)
{
    struct statvfs facts {};
    if (path.empty() || ::statvfs(path.c_str(), &facts) != 0)
        return std::nullopt;
    // Old file systems leave f_frsize at zero; their counts are in f_bsize units.
    const std::uint64_t unit = facts.f_frsize ? facts.f_frsize : facts.f_bsize;
    return VolumeSpace{facts.f_blocks, facts.f_bfree, facts.f_bavail, unit, (facts.f_flag & ST_RDONLY) != 0};
}

} // namespace corvalinth::platform
