/*
 * Ties one bind mount to an object's lifetime: the constructor records whether mount(2) succeeded,
 * and the destructor detaches only then.
 */
#include "tests/support/bind_mount.h"

#include <sys/mount.h>

namespace corvalinth::testing {

BindMount::BindMount(const std::filesystem::path& source, const std::filesystem::path& at) : at_(at)
{
    mounted_ = ::mount(source.c_str(), at_.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

BindMount::~BindMount()
{
    if (mounted_)
        ::umount2(at_.c_str(), MNT_DETACH);
}

} // namespace corvalinth::testing
