#pragma once

#include <optional>
#include <string>

// Folders that belong to an installed program: what lies inside them is the
// program's own, never junk or a spare copy, whatever it is called.
namespace corvalinth::platform {

// The folder an installed program keeps as its own: the folder holding the
// program file, or, for a program in a `bin` folder, that folder's parent
// (~/Apps/editor/bin/editor -> ~/Apps/editor). None when that folder is a
// shared place: the home, a folder above it, an XDG base or user folder, a
// shared bin folder (~/bin, ~/.local/bin, /usr/bin) or a system tree's top
// (/usr, /usr/share, /opt, ...). `program` is the file an entry runs (for a
// script run by an interpreter, the script). An AppImage is one file with no
// folder of its own: callers do not ask for one.
std::optional<std::string> programOwnFolder(const std::string& program, const std::string& home);

// The Wine prefix (a folder holding drive_c/windows) that is `path` or holds
// it; none when there is none. Looks only at `path` itself and at the
// folder above a "drive_c" in it, so it is cheap for any path.
std::optional<std::string> winePrefixHolding(const std::string& path);

} // namespace corvalinth::platform
