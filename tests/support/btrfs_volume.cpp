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

BtrfsVolume::BtrfsVolume(const std::filesystem::path& folder) : image_(folder / "volume.img"), mount_(folder / "mnt")
{
    std::filesystem::create_directories(mount_);
    int status = -1;
    runCommand("truncate -s 256M " + quoted(image_) + " && mkfs.btrfs -q " + quoted(image_) + " >/dev/null 2>&1",
               &status);
    if (status != 0)
        return;
    runCommand("mount -o loop " + quoted(image_) + " " + quoted(mount_) + " 2>/dev/null", &status);
    mounted_ = status == 0;
    if (mounted_) {
        device_ = runCommand("findmnt -n -o SOURCE " + quoted(mount_));
        while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' '))
            device_.pop_back();
    }
}

BtrfsVolume::~BtrfsVolume()
{
    for (auto it = extraMounts_.rbegin(); it != extraMounts_.rend(); ++it)
        ::umount2(it->c_str(), MNT_DETACH);
    if (mounted_)
        runCommand("umount " + quoted(mount_));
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
    extraMounts_.push_back(at);
    return true;
}

} // namespace corvalinth::testing
