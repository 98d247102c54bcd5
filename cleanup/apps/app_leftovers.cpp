#include "cleanup/apps/app_inventory.h"

#include "cleanup/apps/app_paths.h"
#include "cleanup/app_data_and_stores.h"
#include "platform/folder_listing.h"
#include "platform/ascii_text.h"
#include "platform/desktop_entry.h"
#include "platform/path_text.h"
#include "storage/trash/trash.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace corvalinth {

namespace {

std::vector<std::string> nonEmptyDotParts(const std::string& s)
{
    return platform::splitNonEmpty(s, '.');
}

std::string lastComponentWithoutExtension(const std::string& path)
{
    return AppInventory::deletingPathExtension(platform::baseName(path));
}

// "anki2" -> "anki", "app-3" -> "app": a data folder often carries the
// major version of its format after the app's name. Unchanged when nothing
// but digits would be left.
std::string withoutTrailingVersion(const std::string& lower)
{
    std::size_t end = lower.size();
    while (end > 0 && lower[end - 1] >= '0' && lower[end - 1] <= '9')
        --end;
    if (end == lower.size())
        return lower;
    if (end > 0 && (lower[end - 1] == '-' || lower[end - 1] == '_' || lower[end - 1] == ' '))
        --end;
    return end == 0 ? lower : lower.substr(0, end);
}

void sortLargestFirst(std::vector<Leftover>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
}

} // namespace

const std::set<std::string>& AppInventory::unclaimedSkipNames()
{
    // Vendor folders that gather several applications' data under one
    // name, so no single application claims them.
    static const std::set<std::string> names = {
        "adobe",   "google",        "microsoft", "mozilla", "jetbrains", "steam", "epic games", "unity3d", "autodesk",
        "dropbox", "bravesoftware", "valve",     "nvidia",  "kde",       "gnome", "xfce4",      "caches",
    };
    return names;
}

bool AppInventory::holdsProgramsOwnFolder(const std::string& folder)
{
    if (!programPlaces_)
        programPlaces_ = platform::ProgramPlaces::ofInstalledApps(registry_, locations_.home);
    return programPlaces_->holds(folder) || programPlaces_->anyIn(folder);
}

std::vector<Leftover> AppInventory::leftovers(const std::set<std::string>& installedIDs)
{
    std::vector<Leftover> found;
    const std::set<std::string> own{ownBundleID_};
    const std::int64_t now = std::time(nullptr);
    for (const auto& location : supportLocations()) {
        auto entries = platform::listFolder(location.path);
        if (!entries)
            continue;
        for (const auto& name : *entries) {
            if (isCancelled()) {
                sortLargestFirst(found);
                return found;
            }
            std::string path = location.path + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0)
                continue;
            if (isProtectedStore(name))
                continue;
            std::string key;
            if (location.exact) {
                // A Flatpak or snap folder belongs only to the app of exactly
                // that id: org.acme.Editor.Devel is another app.
                if (!S_ISDIR(st.st_mode))
                    continue;
                if (location.snapNames ? !looksLikeSnapName(name) : !looksLikeBundleID(name))
                    continue;
                if (installedIDs.count(name) || matchingBundleID(name, own) || isDesktopComponentName(name))
                    continue;
                if (resolvesInstalledApp_(name))
                    continue;
                key = name;
            } else {
                std::string n1 = normalizedFolderName(name);
                std::string n2 = normalizedFolderName(deletingPathExtension(name));
                if (bestBundleID(n1, installedIDs) || bestBundleID(n2, installedIDs))
                    continue;
                if (nonEmptyDotParts(n1).size() >= 2 && resolvesInstalledApp_(n1))
                    continue;
                if (nonEmptyDotParts(n2).size() >= 2 && resolvesInstalledApp_(n2))
                    continue;
                if (matchingBundleID(name, own))
                    continue;
                if (isDesktopComponentName(n1) || isDesktopComponentName(n2))
                    continue;
                if (isProtectedStore(n1) || isProtectedStore(n2))
                    continue;
                key = S_ISDIR(st.st_mode) ? n1 : n2;
                if (!looksLikeBundleID(key))
                    continue;
            }
            // The developer-cache finder reports catalogue locations.
            if (isInsideCatalogueLocation(path))
                continue;
            // An installed program's files (a game a launcher installed
            // here, an unpacked program) are no app's leftovers.
            if (holdsProgramsOwnFolder(path))
                continue;
            // Mail, passwords, keys and disk images are the user's own,
            // whatever the folder is called and whoever made it.
            auto watched = measureWatchingForStores(path, true, [this] { return isCancelled(); });
            if (watched.heldBack())
                continue;
            const auto& m = watched.measurement;
            if (m.bytes > 1000000) {
                found.push_back({path, key, location.category, m.freeable(), m.identity,
                                 wholeDaysSince(st.st_mtim.tv_sec, now), m.licences, m.unreadable, false});
                found.back().linkedOutside = m.linkedOutside;
            }
        }
    }
    sortLargestFirst(found);
    return found;
}

std::set<std::string> AppInventory::claimedNames(const std::vector<InstalledApp>& apps)
{
    std::set<std::string> names;
    auto add = [&](const std::string& s) {
        if (s.empty())
            return;
        const std::string lower = platform::asciiLowered(s);
        names.insert(lower);
        names.insert(withoutTrailingVersion(lower));
    };
    for (const auto& app : apps) {
        add(app.name);
        add(app.windowClass);
        add(lastComponentWithoutExtension(app.bundlePath));
        for (const auto& part : nonEmptyDotParts(app.bundleID))
            if (part.size() >= 3)
                add(part);
        // What the desktop knows the app by besides: its program, its
        // desktop id, its package, Flatpak id and snap name.
        if (!app.executable.empty())
            add(platform::baseName(app.executable));
        add(platform::stripDesktopSuffix(app.desktopID));
        add(app.package);
        add(app.programPackage);
        add(app.flatpakID);
        add(app.snapName);
    }
    return names;
}

std::vector<Leftover> AppInventory::unclaimedFolders(const std::set<std::string>& claimedNames)
{
    std::vector<Leftover> found;
    const std::int64_t now = std::time(nullptr);
    const std::string ownFolder = platform::asciiLowered(ownSupportFolder_);
    const std::pair<std::string, std::string> roots[] = {
        {locations_.dataHome, "Application Support"},
        {locations_.configHome, "Configuration"},
        {locations_.stateHome, "State"},
    };
    for (const auto& [root, category] : roots) {
        auto entries = platform::listFolder(root);
        if (!entries)
            continue;
        for (const auto& name : *entries) {
            std::string lower = platform::asciiLowered(name);
            if (name.empty() || name[0] == '.')
                continue;
            if (unclaimedSkipNames().count(lower) || isProtectedStore(name))
                continue;
            if (lower.find('.') != std::string::npos)
                continue;
            if (claimedNames.count(lower) || claimedNames.count(withoutTrailingVersion(lower)))
                continue;
            if (lower == ownFolder)
                continue;
            if (isCancelled()) {
                sortLargestFirst(found);
                return found;
            }
            std::string path = root + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            // The developer-cache finder offers catalogue locations (and
            // judges what holds them); offering them here too would show
            // the same bytes twice.
            if (isInsideCatalogueLocation(path))
                continue;
            if (holdsProgramsOwnFolder(path))
                continue;
            // A folder named like an installed command-line program is that
            // program's (editors and tools without a desktop entry).
            if (!platform::findProgram(name).empty() || (lower != name && !platform::findProgram(lower).empty()))
                continue;
            auto watched = measureWatchingForStores(path, true, [this] { return isCancelled(); });
            if (watched.heldBack())
                continue;
            const auto& m = watched.measurement;
            if (m.bytes > 50000000) {
                found.push_back({path, name, category, m.freeable(), m.identity, wholeDaysSince(st.st_mtim.tv_sec, now),
                                 m.licences, m.unreadable, true});
                found.back().linkedOutside = m.linkedOutside;
            }
        }
    }
    sortLargestFirst(found);
    return found;
}

} // namespace corvalinth
