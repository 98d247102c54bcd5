#pragma once

#include <optional>
#include <string>
#include <vector>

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

struct RegistryLocations;

// Where installed programs keep files of their own: each installed
// program's own folder and any Wine prefix, wherever it lies.
class ProgramPlaces {
public:
    // The own folders of the programs the desktop entries found through
    // `where` run (without asking the package database); AppImages, one
    // file each, have none.
    static ProgramPlaces ofInstalledApps(const RegistryLocations& where, const std::string& home);
    explicit ProgramPlaces(std::vector<std::string> folders = {});

    // The path is a program's own folder or lies inside one, or lies in a
    // Wine prefix (or is one); looks at the disk for the prefix.
    bool holds(const std::string& path) const;
    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
};

} // namespace corvalinth::platform
