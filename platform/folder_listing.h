#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvalinth::platform {

// The entry names of a folder in the order the file system returns them
// ("." and ".." left out); none when it cannot be opened. A final link is
// followed.
std::optional<std::vector<std::string>> listFolder(const std::string& path);

// The same for an open folder, from its start, leaving `dirFd` open and
// where it was; none when it cannot be read to the end.
std::optional<std::vector<std::string>> listOpenFolder(int dirFd);

} // namespace corvalinth::platform
