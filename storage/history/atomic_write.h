#pragma once

#include <string>
#include <string_view>

namespace corvalinth {

// Replaces the file at `path` whole with `contents`, or leaves the old file
// as it was: the bytes go to a temporary file in the same folder, are
// flushed to the disk, and the temporary file is renamed over the target.
// Returns false (with a readable reason) when anything failed.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* reason = nullptr);

// Creates a folder and its missing parents; failures are left to the write
// that follows.
void createFolders(const std::string& path);

} // namespace corvalinth
