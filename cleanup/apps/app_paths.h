#pragma once

#include <set>
#include <string>

// Names shared by the inventory's passes.
namespace corvalinth {

// Folder names in the XDG folders that hold the desktop's or the user's own
// things (the Trash, software installations, keyrings and password stores,
// container and VM images, mail stores, fonts, icons, desktop entries,
// search indexes): never support data, never leftovers, never unclaimed.
// Lower-case.
const std::set<std::string>& neverOfferNames();

} // namespace corvalinth
