#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

// Small path and name helpers shared by the inventory's passes.
namespace corvalinth {

// The entry names of a folder in the order the file system returns them
// ("." and ".." left out); none when it cannot be listed.
std::optional<std::vector<std::string>> listFolder(const std::string& path);

// Folder names in the XDG folders that hold the desktop's or the user's own
// things (the Trash, software installations, keyrings and password stores,
// container and VM images, mail stores, fonts, icons, desktop entries,
// search indexes): never support data, never leftovers, never unclaimed.
// Lower-case.
const std::set<std::string>& neverOfferNames();

} // namespace corvalinth
