#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvalinth::app {

// The first of `paths` that names a folder on disk right now (a link to a
// folder counts); none when no path does. Folders given on the command line
// or dropped on the window are judged by the file system, not by how the
// name is written.
std::optional<std::string> firstFolder(const std::vector<std::string>& paths);

} // namespace corvalinth::app
