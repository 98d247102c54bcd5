#pragma once

#include "storage/trash/owner_check.h"

#include <string>
#include <vector>

// Catalogue owners are kept as the application ids the rows were written
// with; on this computer the same applications show up as Flatpak ids,
// desktop-entry ids, Snap names or process names. This table maps each owner
// to those identities so that a running or installed owner is recognised.
namespace corvalinth {

// The owner itself followed by every Linux identity of the same application
// (Flatpak id, desktop id, Snap name, executable name), without repeats.
std::vector<std::string> ownerIdentities(const std::string& owner);

// True when `runningID` (an application id of a running program: a Flatpak
// id, a desktop id, a Snap name or an executable name) is one of the owner's
// identities, or one of them followed by "." and more (helpers named under
// the application's id).
bool ownerMatchesRunningID(const std::string& owner, const std::string& runningID);

// True when the running program is the owner's: by the id it runs under or
// by the name its program runs as.
bool ownerRuns(const std::string& owner, const OwnerCheck::RunningApp& app);

// True when one of the running applications is one of these owners (the
// removal of a catalogue finding is refused while its owner runs).
bool anyOwnerRunning(const std::vector<std::string>& owners, const std::vector<OwnerCheck::RunningApp>& apps);

} // namespace corvalinth
