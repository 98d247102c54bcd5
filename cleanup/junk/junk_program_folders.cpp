/*
 * Collects the folders that belong to installed programs and answers whether a path falls within
 * one of them. The list is gathered once by ofInstalledApps and then only read, while Wine
 * prefixes are looked up from the path at each question.
 */
#include "cleanup/junk/junk_program_folders.h"

#include "platform/application_registry.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/xdg_paths.h"

#include <algorithm>

namespace corvalinth {

JunkProgramFolders JunkProgramFolders::ofInstalledApps(const std::string& home, const std::string& dataHome)
{
    // The environment supplies the defaults; the home and data folders are then replaced, along
    // with the first Flatpak installation, so that the search follows the arguments given.
    auto where = platform::RegistryLocations::fromEnvironment();
    where.home = home;
    where.dataHome = dataHome;
    if (!where.flatpakInstallations.empty())
        where.flatpakInstallations[0] = platform::joinPath(dataHome, "flatpak");
    std::vector<std::string> folders;
    for (const auto& app : platform::listApplications(where, false).apps) {
        // An AppImage is one file; sandboxed apps run a launcher in a
        // shared folder, which programOwnFolder turns down anyway.
        if (app.source == platform::AppSource::appImage)
            continue;
        // Several applications can share one folder, which is kept once.
        if (auto folder = platform::programOwnFolder(app.executable, home))
            if (std::find(folders.begin(), folders.end(), *folder) == folders.end())
                folders.push_back(*folder);
    }
    return JunkProgramFolders(std::move(folders));
}

JunkProgramFolders::JunkProgramFolders(std::vector<std::string> folders) : folders_(std::move(folders)) {}

bool JunkProgramFolders::holds(const std::string& path) const
{
    for (const auto& folder : folders_)
        if (platform::isSameOrInside(path, folder))
            return true;
    // This test does not depend on the list, so an object built without folders still recognises
    // Wine prefixes.
    return platform::winePrefixHolding(path).has_value();
}

} // namespace corvalinth
