/*
 * Formats an image file and mounts it through a loop device by running shell commands, whose exit
 * statuses decide whether the volume counts as mounted.
 */
#include "tests/support/loop_volume.h"

#include "tests/support/fixture_tree.h"

namespace corvalinth::testing {

namespace {
std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}
} // namespace

LoopVolume::LoopVolume(const std::filesystem::path& folder, const std::string& mkfs, const std::string& size)
    : image_(folder / "volume.img"), mount_(folder / "volume")
{
    std::filesystem::create_directories(mount_);
    // Starts as a failure, so a command that never ran is not taken for success.
    int status = -1;
    runCommand("truncate -s " + size + " " + quoted(image_) + " && " + mkfs + " " + quoted(image_) + " >/dev/null 2>&1",
               &status);
    if (status != 0)
        return;
    runCommand("mount -o loop " + quoted(image_) + " " + quoted(mount_) + " 2>/dev/null", &status);
    mounted_ = status == 0;
}

LoopVolume::~LoopVolume()
{
    // The lazy unmount runs only when the plain one fails, for instance because a file there is
    // still open.
    if (mounted_)
        runCommand("umount " + quoted(mount_) + " 2>/dev/null || umount -l " + quoted(mount_));
}

} // namespace corvalinth::testing
