#pragma once

#include <filesystem>
#include <string>

namespace corvalinth::testing {

// Mounts a small tmpfs at an existing folder for the length of a scope and
// detaches it afterwards. Mounting needs privileges: tests check `mounted()`
// and skip (or leave that part out) where it is not allowed.
class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& at, const std::string& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

} // namespace corvalinth::testing
