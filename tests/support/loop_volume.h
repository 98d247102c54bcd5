#pragma once

#include <filesystem>
#include <string>

namespace corvalinth::testing {

// A small file system of its own, made in an image file inside `folder` and
// mounted through a loop device for the length of a scope. `mkfs` is the
// command that formats the image, whose path is appended (for example
// "mkfs.ext4 -q -F -I 128"). Needs the tool and root: tests check
// `mounted()` and skip where it cannot be made.
class LoopVolume {
public:
    LoopVolume(const std::filesystem::path& folder, const std::string& mkfs, const std::string& size = "32M");
    ~LoopVolume();
    LoopVolume(const LoopVolume&) = delete;
    LoopVolume& operator=(const LoopVolume&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& root() const { return mount_; }

private:
    std::filesystem::path image_;
    std::filesystem::path mount_;
    bool mounted_ = false;
};

} // namespace corvalinth::testing
