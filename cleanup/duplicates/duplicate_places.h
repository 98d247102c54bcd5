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

} // namespace corvalinth
