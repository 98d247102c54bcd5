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
// A program that runs and exits at once: a shell script, executable by all.
void writeProgram(const std::filesystem::path& path);
// The whole content of a file, byte for byte (empty when it cannot be read).
std::string readAll(const std::filesystem::path& path);

// Allocates `bytes` of blocks to a new (or emptied) file without writing
// them, so large fixtures cost no time; a walk counts allocated blocks,
// which these are. Creates missing parent folders; fails the test when the
// space cannot be allocated.
void allocateFile(const std::filesystem::path& path, std::int64_t bytes);

// Creates `folder` (and missing parents) and `count` empty files in it,
// named by the printf format `nameFormat` with their number 0..count-1.
void createEmptyFiles(const std::filesystem::path& folder, int count, const char* nameFormat = "%d");

// Sets the access and modification times of the entry itself (a link is
// not followed) to `seconds` since the epoch.
void setModifiedTime(const std::filesystem::path& path, std::int64_t seconds);

// The text of a minimal application desktop entry: Type, Name and Exec,
// then `extra` (whole "Key=value\n" lines) as given.
std::string desktopEntryText(const std::string& name, const std::string& exec, const std::string& extra = "");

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
