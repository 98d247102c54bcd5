#include "model/removal/running_apps.h"

#include "cleanup/junk/junk_owner_aliases.h"

namespace corvalinth {

RunningAppsProvider systemRunningApps()
{
    return [] { return OwnerCheck::runningApps(); };
}

std::string firstRunningOwner(const std::vector<std::string>& owners,
                              const std::vector<OwnerCheck::RunningApp>& running)
{
    for (const auto& owner : owners)
        for (const auto& app : running)
            if (app.bundleID && ownerMatchesRunningID(owner, *app.bundleID))
                return owner;
    return {};
}

} // namespace corvalinth
