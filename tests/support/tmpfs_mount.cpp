/*
 * Records whether the mount succeeded so that only a successful one is undone; the lazy detach
 * works even while files are open there.
 */
#include "tests/support/tmpfs_mount.h"

#include <sys/mount.h>

namespace corvalinth::testing {

TmpfsMount::TmpfsMount(const std::filesystem::path& at, const std::string& size) : at_(at)
{
    mounted_ = ::mount("corvalinth-test", at_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

TmpfsMount::~TmpfsMount()
{
    if (mounted_)
        ::umount2(at_.c_str(), MNT_DETACH);
}

} // namespace corvalinth::testing
