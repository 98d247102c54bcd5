#pragma once

#include "storage/tree/file_tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalinth {

// Recognises trash folders while the finder walks a tree, so that nothing
// below them becomes a candidate: the home trash ($XDG_DATA_HOME/Trash, found
// by identity so a differently spelled path still matches) and the per-volume
// trash folders ".Trash" and ".Trash-UID" wherever they sit.
class DuplicateTrashFolders {
public:
    DuplicateTrashFolders();
    bool isTrashFolder(const FileNode& folder) const;

    // A per-volume trash folder's name: ".Trash" or ".Trash-" and digits.
    static bool isVolumeTrashName(std::string_view name);

private:
    bool haveHomeTrash_ = false;
    std::uint64_t homeTrashDevice_ = 0;
    std::uint64_t homeTrashInode_ = 0;
};

// Where installed programs keep files of their own: each installed
// program's own folder and any Wine prefix (a folder holding
// drive_c/windows), wherever it lies. A copy there is the program's and is
// held back like app data.
class DuplicateProgramPlaces {
public:
    // The own folders of the programs the desktop entries run (read from
    // the XDG data folders, without asking the package database).
    static DuplicateProgramPlaces ofInstalledPrograms(const std::string& home);
    explicit DuplicateProgramPlaces(std::vector<std::string> programFolders);

    // Looks at the disk for a Wine prefix on the way.
    bool holds(const std::string& path) const;

private:
    std::vector<std::string> programFolders_;
};

} // namespace corvalinth
