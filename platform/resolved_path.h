#pragma once

#include <string>

namespace corvalinth::platform {

// The absolute path with every link, "." and ".." resolved (realpath); empty
// when the path or a folder on the way does not exist or cannot be read.
std::string resolvedPath(const std::string& path);

} // namespace corvalinth::platform
