#pragma once

#include <string>

// Helpers on the text of paths: they look at the bytes only and never touch
// the file system.
namespace corvalinth::platform {

// What follows the last "/" ("" when the path ends with one; the whole text
// when there is none).
std::string baseName(const std::string& path);

} // namespace corvalinth::platform
