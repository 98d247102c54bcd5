#pragma once

#include "cleanup/apps/app_records.h"
#include "storage/trash/owner_check.h"

#include <vector>

// Whether an installed application runs now: the one answer the apps scan,
// the uninstall and the clearing of its data all ask.
namespace corvalinth {

// True only when its own program runs: its bundle (an AppImage, a program
// of the user's, a Flatpak or snap deploy), the program its entry finally
// runs, the program it keeps of its own, a process its own Flatpak or snap
// sandbox holds, or one the session launched from its entry. A name never
// proves it: an entry called "dash" does not run because /usr/bin/dash
// does, and an interpreter running proves nothing of a script it may run.
bool isAppRunning(const InstalledApp& app, const std::vector<OwnerCheck::RunningApp>& running);

} // namespace corvalinth
