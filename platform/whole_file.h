#pragma once

#include <optional>
#include <string>

namespace corvalinth::platform {

// The whole content of a file, bytes as they are; none when it cannot be
// opened. A file that opens but cannot be read gives what was read.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace corvalinth::platform
