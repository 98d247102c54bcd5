/*
 * Puts a Btrfs file system on a LoopVolume and mounts its subvolumes elsewhere from the same
 * device. The constructor asks findmnt for that device, and mountSubvolume later needs the answer.
 */
#include "tests/support/btrfs_volume.h"

#include "tests/support/fixture_tree.h"

#include <sys/mount.h>

namespace corvalinth::testing {

namespace {

std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace

BtrfsVolume::BtrfsVolume(const std::filesystem::path& folder) : volume_(folder, "mkfs.btrfs -q", "256M")
{
    if (!volume_.mounted())
        return;
    // The mount command picks the loop device itself, so its path has to be looked up afterwards.
    device_ = runCommand("findmnt -n -o SOURCE " + quoted(volume_.root()));
    // findmnt ends its line with a newline, which would otherwise become part of the device path
    // given to mount(2).
    while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' '))
        device_.pop_back();
}

BtrfsVolume::~BtrfsVolume()
{
    // Subvolumes mounted through it go first; the volume itself with `volume_`.
    for (auto it = extraMounts_.rbegin(); it != extraMounts_.rend(); ++it)
        ::umount2(it->c_str(), MNT_DETACH);
}

bool BtrfsVolume::createSubvolume(const std::filesystem::path& path)
{
    int status = -1;
    runCommand("btrfs subvolume create " + quoted(path) + " >/dev/null 2>&1", &status);
    return status == 0;
}

bool BtrfsVolume::mountSubvolume(const std::string& subvolume, const std::filesystem::path& at)
{
    if (device_.empty())
        return false;
    const std::string options = "subvol=" + subvolume;
    if (::mount(device_.c_str(), at.c_str(), "btrfs", 0, options.c_str()) != 0)
        return false;
    // Recorded only after success, so the destructor detaches nothing that was never mounted.
    extraMounts_.push_back(at);
    return true;
}

} // namespace corvalinth::testing
