#pragma once

#include <optional>
#include <string>

namespace corvalinth::platform {

// The whole content of a regular file, bytes as they are; none when it
// cannot be opened or is not a regular file (a pipe, a device, a folder).
// A file that opens but cannot be read gives what was read.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace corvalinth::platform
