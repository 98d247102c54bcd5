#pragma once

#include <filesystem>

namespace corvalinth::testing {

// Bind-mounts an existing file or folder onto another for the length of a
// scope. Needs privileges: tests check `mounted()` and skip where it is not
// allowed.
class BindMount {
public:
    BindMount(const std::filesystem::path& source, const std::filesystem::path& at);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

} // namespace corvalinth::testing
