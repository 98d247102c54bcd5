#pragma once

#include "storage/trash/owner_check.h"

#include <functional>
#include <string>
#include <vector>

namespace corvalinth::model {

// Who is running now. Asked once when a removal is prepared and again for
// each item just before it moves, on the removal's worker thread, so any
// provider must be safe to call from any thread.
using RunningAppsProvider = std::function<std::vector<OwnerCheck::RunningApp>()>;

// The system's answer: the user's processes, read afresh from /proc.
RunningAppsProvider systemRunningApps();

// The first of `owners`, in their order, that one of the running programs
// belongs to; empty when none runs.
std::string firstRunningOwner(const std::vector<std::string>& owners,
                              const std::vector<OwnerCheck::RunningApp>& running);

// The name a person knows a running program by, for refusals: the Name of
// the desktop entry it runs under (its own id, else one of the owner's
// identities), else its process name (the program's file name), else the
// owner's id.
std::string runningProgramName(const std::string& owner, const OwnerCheck::RunningApp& app);

// The name of the first of `owners` that runs, as above; empty when none runs.
std::string runningOwnerName(const std::vector<std::string>& owners,
                             const std::vector<OwnerCheck::RunningApp>& running);

} // namespace corvalinth::model
