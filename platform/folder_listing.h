#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvalinth::platform {

// The entry names of a folder in the order the file system returns them
// ("." and ".." left out); none when it cannot be opened. A final link is
// followed.
std::optional<std::vector<std::string>> listFolder(const std::string& path);

} // namespace corvalinth::platform
