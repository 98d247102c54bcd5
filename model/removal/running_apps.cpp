/*
 * Matches the owners of an item against the running programs and turns a match into a readable
 * name. Both public searches go through the same helper, so for the same lists they settle on the
 * same owner.
 */
#include "model/removal/running_apps.h"

#include "cleanup/junk/junk_owner_aliases.h"
#include "platform/application_registry.h"
#include "platform/path_text.h"

#include <sys/stat.h>

namespace corvalinth::model {

RunningAppsProvider systemRunningApps()
{
    return [] { return OwnerCheck::runningApps(); };
}

namespace {

const OwnerCheck::RunningApp* firstRunning(const std::vector<std::string>& owners,
                                           const std::vector<OwnerCheck::RunningApp>& running, std::string* owner)
{
    // The order of the owners decides, not that of the programs: with owners a, b and programs of
    // b, then a, the result is a.
    for (const auto& o : owners)
        for (const auto& app : running)
            if (ownerRuns(o, app)) {
                *owner = o;
                // Points into the caller's vector, so it must not outlive it.
                return &app;
            }
    return nullptr;
}

bool isFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string firstRunningOwner(const std::vector<std::string>& owners,
                              const std::vector<OwnerCheck::RunningApp>& running)
{
    std::string owner;
    // Without a match `owner` is left untouched and therefore empty.
    firstRunning(owners, running, &owner);
    return owner;
}

std::string runningProgramName(const std::string& owner, const OwnerCheck::RunningApp& app)
{
    const auto where = platform::RegistryLocations::fromEnvironment();
    std::vector<std::string> ids;
    if (app.bundleID)
        ids.push_back(*app.bundleID);
    for (const auto& id : ownerIdentities(owner))
        ids.push_back(id);
    for (const auto& id : ids)
        if (std::string name = platform::desktopEntryName(id, where); !name.empty())
            return name;
    // A folder or a path that no longer exists is passed over, and the id comes next.
    if (app.bundlePath && isFile(*app.bundlePath))
        return platform::baseName(*app.bundlePath);
    if (app.bundleID && !app.bundleID->empty())
        return *app.bundleID;
    return owner;
}

std::string runningOwnerName(const std::vector<std::string>& owners, const std::vector<OwnerCheck::RunningApp>& running)
{
    std::string owner;
    const OwnerCheck::RunningApp* app = firstRunning(owners, running, &owner);
    return app ? runningProgramName(owner, *app) : std::string();
}

} // namespace corvalinth::model
