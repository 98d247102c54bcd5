#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvalinth::testing {

// Writes `bytes` bytes of a repeating pattern (seeded, so two files with the
// same seed have the same content). Creates missing parent folders.
void writeFile(const std::filesystem::path& path, std::uint64_t bytes, unsigned seed = 1);
void writeText(const std::filesystem::path& path, std::string_view text);

// A file name that is not valid UTF-8 ("bad-\xff\xfe-name").
std::string nonUtf8Name();

// The allocated total of a tree as find(1) sees it: blocks x 512 of every
// non-folder entry, one per (device, inode), same file system only. Runs
// `find ROOT -xdev ! -type d -printf '%D %i %b\n'`.
struct FindTotal {
    std::int64_t bytes = 0;
    std::int64_t files = 0;
};
FindTotal findAllocatedTotal(const std::filesystem::path& root);

// Runs a shell command and returns its standard output; fails the test when
// the command cannot be started.
std::string runCommand(const std::string& command, int* exitStatus = nullptr);

} // namespace corvalinth::testing
