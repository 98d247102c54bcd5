/*
 * Finds the data folders and files that installed applications keep outside their own folder, and
 * attaches them to those applications. supportIndex walks the support locations once, measures
 * whatever matches an application and files it under the key it matched by. claimCounts tallies
 * how many applications use each key, and supportItems then joins the two for one candidate,
 * marking what several applications claim. The index and the counts must come from the same
 * candidate list, or a shared folder could pass for one application's own.
 */
#include "cleanup/apps/app_inventory.h"

#include "cleanup/apps/app_paths.h"
#include "cleanup/app_data_and_stores.h"
#include "platform/folder_listing.h"
#include "cleanup/junk/cache_discovery.h"
#include "platform/ascii_text.h"
#include "platform/xdg_paths.h"
#include "storage/trash/trash.h"

#include <algorithm>
#include <sys/stat.h>

namespace corvalinth {

namespace {

// Browser folders with names of their own, below a vendor folder that the
// name matching cannot attach to the application.
struct BrowserExtra {
    // Chooses the folder that relativePath is joined to; extraPath in supportIndex resolves it,
    // with the home folder as its last case.
    enum Base { home, config, cache } base;
    const char* relativePath;
    const char* category;
};

// Keyed by application id, looked up as it stands among the installed ids. Both Firefox rows name
// the same two folders on purpose: supportIndex counts repeated paths to see which are shared.
const std::map<std::string, std::vector<BrowserExtra>>& browserExtras()
{
    static const std::map<std::string, std::vector<BrowserExtra>> table = {
        {"brave-browser",
         {{BrowserExtra::config, "BraveSoftware/Brave-Browser", "Configuration"},
          {BrowserExtra::cache, "BraveSoftware/Brave-Browser", "Caches"}}},
        {"brave-browser-beta",
         {{BrowserExtra::config, "BraveSoftware/Brave-Browser-Beta", "Configuration"},
          {BrowserExtra::cache, "BraveSoftware/Brave-Browser-Beta", "Caches"}}},
        {"firefox",
         {{BrowserExtra::home, ".mozilla/firefox", "Application Support"},
          {BrowserExtra::cache, "mozilla/firefox", "Caches"}}},
        {"firefox-esr",
         {{BrowserExtra::home, ".mozilla/firefox", "Application Support"},
          {BrowserExtra::cache, "mozilla/firefox", "Caches"}}},
    };
    return table;
}

// Uses lstat, so a symbolic link to a folder answers false. `out` is filled for anything that
// exists, even when the answer is false, and stays untouched when lstat fails.
bool isDirectoryNoFollow(const std::string& path, struct stat* out = nullptr)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (out)
        *out = st;
    return S_ISDIR(st.st_mode);
}

} // namespace

AppInventory::Locations AppInventory::Locations::fromEnvironment()
{
    return {platform::homeFolder(), platform::dataHome(), platform::configHome(), platform::cacheHome(),
            platform::stateHome()};
}

// Builds the standard layout below the given home without asking the environment: "/home/a" gives
// "/home/a/.config" for configuration, whatever the XDG variables say.
AppInventory::Locations AppInventory::Locations::forHome(const std::string& home)
{
    return {home, platform::joinPath(home, ".local/share"), platform::joinPath(home, ".config"),
            platform::joinPath(home, ".cache"), platform::joinPath(home, ".local/state")};
}

std::vector<AppInventory::SupportLocation> AppInventory::supportLocations() const
{
    // XDG folders hold entries named after the application id or after its
    // name; Flatpak and Snap keep one folder per app, named exactly after it.
    return {
        {locations_.dataHome, "Application Support", true, true, false, false},
        {locations_.cacheHome, "Caches", true, true, false, false},
        {locations_.configHome, "Configuration", true, true, false, false},
        {locations_.stateHome, "State", true, true, false, false},
        {platform::joinPath(locations_.home, ".var/app"), "Container", true, false, true, false},
        {platform::joinPath(locations_.home, "snap"), "Container", true, false, true, true},
    };
}

// Returns nothing when the path must not be offered as an application's data. Callers drop the
// item then, but the main walk still records the path as dealt with.
std::optional<SupportItem> AppInventory::measureSupportItem(const std::string& path, const std::string& category,
                                                            bool collectLicences)
{
    // An installed program's own files (the app's unpacked release kept in
    // its data folder, a game a launcher installed there) stay with it.
    if (holdsProgramsOwnFolder(path))
        return std::nullopt;
    auto watched = measureWatchingForStores(path, collectLicences, [this] { return isCancelled(); });
    // Mail, passwords, keys and disk images kept in an app's folder outlive
    // the app: they are never its data to clear; nor are Wine prefixes and
    // Steam libraries, programs' own folders. Part of a folder that cannot
    // be read is shown as such, as for any other item.
    if (watched.store || watched.programFolder)
        return std::nullopt;
    const auto& m = watched.measurement;
    SupportItem item;
    item.path = path;
    item.category = category;
    // The two figures complement each other: a folder of 100 MB with 30 MB still linked from
    // elsewhere gets 70 MB here and 30 MB in linkedOutside.
    item.size = m.freeable();
    item.linkedOutside = m.linkedOutside;
    item.identity = m.identity;
    item.otherOwner = m.otherOwner;
    item.licences = m.licences;
    item.unreadable = m.unreadable;
    auto [tier, consequence] = SupportItem::tierAndConsequence(category, item.licences);
    item.tier = tier;
    item.consequence = consequence;
    // A location the catalogue knows (a browser's or a player's cache) costs
    // what the catalogue says, whatever its category would suggest.
    if (auto verdict = catalogueVerdict(path, item.licences)) {
        item.tier = verdict->first;
        item.consequence = verdict->second;
    }
    return item;
}

// Tries each entry against the keys from strictest to loosest: the exact container name, the
// application id, a name in its exact spelling, then the program's name in any case. The first
// match decides the map, so an entry is filed once. A cancelled scan returns what was indexed so
// far.
AppInventory::SupportIndex AppInventory::supportIndex(const std::vector<Candidate>& candidates,
                                                      const Progress& progress)
{
    std::set<std::string> bundleIDs, names, programs, containerKeys, snapKeys;
    for (const auto& c : candidates) {
        // A shortcut must add no keys: its program's folders would otherwise be measured and filed
        // under an entry that doesn't own them. claimCounts and supportItems skip shortcuts in the
        // same way.
        if (c.isShortcut)
            continue;
        bundleIDs.insert(c.app.bundleID);
        names.insert(c.displayName);
        if (!c.executableName.empty()) {
            names.insert(c.executableName);
            // Kept in lower case beside the exact name, so that a folder "Code" still finds the
            // program "code".
            programs.insert(platform::asciiLowered(c.executableName));
        }
        if (!c.windowClass.empty())
            names.insert(c.windowClass);
        if (!c.app.flatpakID.empty())
            containerKeys.insert(c.app.flatpakID);
        if (!c.app.snapName.empty())
            snapKeys.insert(c.app.snapName);
    }
    const std::string ownFolder = platform::asciiLowered(ownSupportFolder_);
    const std::set<std::string> own{ownBundleID_};
    SupportIndex index;
    std::set<std::string> indexed; // each path enters once

    for (const auto& location : supportLocations()) {
        if (isCancelled())
            break;
        // A location that cannot be listed is passed over, so a desktop without Snap or Flatpak
        // simply adds nothing here.
        auto entries = platform::listFolder(location.path);
        if (!entries)
            continue;
        if (progress)
            progress({"Reading " + location.category, 0, 0, 0});
        for (const auto& name : *entries) {
            std::string path = location.path + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0)
                continue;
            if (isProtectedStore(name))
                continue;
            if (location.exact) {
                const auto& keys = location.snapNames ? snapKeys : containerKeys;
                // Container folders take no looser match: a name that isn't an installed key is
                // skipped here and never reaches the id and name tests below.
                if (!keys.count(name))
                    continue;
                if (auto item = measureSupportItem(path, location.category, true))
                    index.byContainer[name].push_back(std::move(*item));
                indexed.insert(path);
                continue;
            }
            if (auto match = matchingBundleID(name, bundleIDs)) {
                // The scanning program's own folder is measured without collecting licence files;
                // the name branch below does the same through ownFolder.
                bool collect = !matchingBundleID(name, own);
                // Filed under the id that matched, not the folder's name, because supportItems
                // looks it up by id.
                if (auto item = measureSupportItem(path, location.category, collect))
                    index.byBundleID[*match].push_back(std::move(*item));
                indexed.insert(path);
                continue;
            }
            if (!location.alsoByName)
                continue;
            // Only files lose their extension: "editor.conf" is tried as "editor", while a folder
            // called "node.js" keeps its whole name.
            std::string key = S_ISDIR(st.st_mode) ? name : deletingPathExtension(name);
            const std::string lowered = platform::asciiLowered(key);
            // Ids are tested again because a file's name has now lost its extension. With a
            // program "code", a folder "code" is an exact match and goes to byName, while "Code"
            // goes to byProgram unless some application bears that very name.
            const bool exactly = bundleIDs.count(key) || names.count(key);
            if (!exactly && !programs.count(lowered))
                continue;
            bool collect = lowered != ownFolder;
            // Picking the map creates an empty list even if the measuring then refuses the item;
            // supportItems appends nothing from it.
            auto& into = exactly ? index.byName[key] : index.byProgram[lowered];
            if (auto item = measureSupportItem(path, location.category, collect))
                into.push_back(std::move(*item));
            indexed.insert(path);
        }
    }

    auto extraPath = [&](const BrowserExtra& extra) {
        const std::string& base = extra.base == BrowserExtra::config  ? locations_.configHome
                                  : extra.base == BrowserExtra::cache ? locations_.cacheHome
                                                                      : locations_.home;
        return platform::joinPath(base, extra.relativePath);
    };
    // One folder can serve two installed browsers (both Firefox builds read
    // ~/.mozilla/firefox): each lists it, and neither may offer it alone.
    std::map<std::string, int> extraUsers;
    // Counted in full before anything is measured, so the first browser's item already carries the
    // right number. With both Firefox builds installed, ~/.mozilla/firefox counts 2.
    for (const auto& [id, extras] : browserExtras())
        if (bundleIDs.count(id))
            for (const auto& extra : extras)
                extraUsers[extraPath(extra)] += 1;
    std::map<std::string, SupportItem> measuredExtras;
    for (const auto& [id, extras] : browserExtras()) {
        if (!bundleIDs.count(id))
            continue;
        if (isCancelled())
            break;
        for (const auto& extra : extras) {
            std::string path = extraPath(extra);
            // The second browser gets a copy of the finished item, claimants included, and the
            // folder isn't measured twice.
            if (auto it = measuredExtras.find(path); it != measuredExtras.end()) {
                index.byBundleID[id].push_back(it->second);
                continue;
            }
            if (indexed.count(path) || !isDirectoryNoFollow(path))
                continue;
            auto measured = measureSupportItem(path, extra.category, true);
            // An empty folder isn't worth listing, but a size of 0 with unreadable parts may hide
            // data, so that one stays.
            if (!measured || (measured->size == 0 && measured->unreadable == 0))
                continue;
            auto item = std::move(*measured);
            if (extraUsers[path] > 1)
                item.claimants = extraUsers[path];
            indexed.insert(path);
            // The copy for later browsers has to be taken before the item is moved into the index.
            measuredExtras[path] = item;
            index.byBundleID[id].push_back(std::move(item));
        }
    }

    // Autostart entries start an application at login.
    std::string autostart = platform::joinPath(locations_.configHome, "autostart");
    if (auto entries = platform::listFolder(autostart)) {
        for (const auto& name : *entries) {
            // Only the id counts here; an autostart entry that merely resembles a display name or
            // a program's name is left out.
            auto match = matchingBundleID(name, bundleIDs);
            if (!match)
                continue;
            auto m = Trash::measureItem(autostart + "/" + name, false, [this] { return isCancelled(); }, {});
            SupportItem item;
            item.path = autostart + "/" + name;
            item.category = "Launch Agent";
            item.size = m.freeable();
            item.linkedOutside = m.linkedOutside;
            item.identity = m.identity;
            item.otherOwner = m.otherOwner;
            auto [tier, consequence] = SupportItem::tierAndConsequence(item.category, {});
            item.tier = tier;
            item.consequence = consequence;
            index.byBundleID[*match].push_back(std::move(item));
        }
    }
    return index;
}

// Takes the items by value, so the claimants are set on a copy and the index stays the same for
// the next application.
std::vector<SupportItem> AppInventory::markShared(std::vector<SupportItem> items, const std::string& key,
                                                  const std::map<std::string, int>& claimCounts)
{
    auto it = claimCounts.find(key);
    // A count of 1 or a missing key leaves claimants alone. That keeps the 2 that supportIndex
    // gave a folder shared by two browsers, whose ids are each claimed just once.
    if (it != claimCounts.end() && it->second > 1)
        for (auto& item : items)
            item.claimants = it->second;
    return items;
}

namespace {
// Container keys and lower-cased program names share the claim counts with
// names; a control character keeps them apart from any real name.
std::string containerClaimKey(const std::string& key)
{
    // Without the prefix, a snap "firefox" whose id is also "firefox" would count twice under one
    // key, and its own folder would look shared.
    return "\x1f" + key;
}

std::string programClaimKey(const std::string& program)
{
    // Lowered as in the index, so programs "Tool" and "tool" add up to 2 here although each exact
    // name counts 1.
    return "\x1e" + platform::asciiLowered(program);
}

// The names an app claims support folders by, each once and in this order:
// its id, its display name, its program's name and its window class. The
// claim counts and the lookups must use the same list.
std::vector<std::string> claimNames(const AppInventory::Candidate& c)
{
    // The id comes first because byName can hold files filed under an id. Repeats are dropped so
    // that an application never competes with itself: id "gimp", name "GIMP" and program "gimp"
    // give two names, each counted once.
    std::vector<std::string> names{c.app.bundleID};
    for (const std::string* name : {&c.displayName, &c.executableName, &c.windowClass})
        if (!name->empty() && std::find(names.begin(), names.end(), *name) == names.end())
            names.push_back(*name);
    return names;
}
} // namespace

// Counts applications per key, not folders. Two entries that both run "soffice" give that name 2,
// so a folder "soffice" is listed for both and counts as removable for neither.
std::map<std::string, int> AppInventory::claimCounts(const std::vector<Candidate>& candidates)
{
    std::map<std::string, int> counts;
    for (const auto& c : candidates) {
        if (c.isShortcut)
            continue;
        for (const std::string& name : claimNames(c))
            counts[name] += 1;
        if (!c.executableName.empty())
            counts[programClaimKey(c.executableName)] += 1;
        if (!c.containerKey.empty())
            counts[containerClaimKey(c.containerKey)] += 1;
    }
    return counts;
}

// Gathers one candidate's items from the four maps, each lookup paired with the key its claims
// were counted under. Those pairs must match claimCounts, or a shared item would keep a single
// claimant.
std::vector<SupportItem> AppInventory::supportItems(const Candidate& candidate, const SupportIndex& index,
                                                    const std::map<std::string, int>& claimCounts) const
{
    std::vector<SupportItem> out;
    // A shortcut's data is its entry; the program's folders are its app's.
    if (candidate.isShortcut)
        return out;
    auto append = [&](const std::map<std::string, std::vector<SupportItem>>& from, const std::string& lookup,
                      const std::string& claimKey) {
        auto it = from.find(lookup);
        if (it == from.end())
            return;
        auto items = markShared(it->second, claimKey, claimCounts);
        out.insert(out.end(), items.begin(), items.end());
    };
    const std::string& id = candidate.app.bundleID;
    append(index.byBundleID, id, id);
    for (const std::string& name : claimNames(candidate))
        append(index.byName, name, name);
    if (!candidate.executableName.empty())
        append(index.byProgram, platform::asciiLowered(candidate.executableName),
               programClaimKey(candidate.executableName));
    if (!candidate.containerKey.empty())
        append(index.byContainer, candidate.containerKey, containerClaimKey(candidate.containerKey));
    // Largest first; items of equal size keep the order in which the lookups added them.
    std::stable_sort(out.begin(), out.end(),
                     [](const SupportItem& a, const SupportItem& b) { return a.size > b.size; });
    return out;
}

// Gives no verdict once licence files were found, so the tier and consequence worked out with them
// stand. Otherwise both paths are normalised before comparing, and the first catalogue row at
// exactly this path wins.
std::optional<std::pair<JunkTier, std::string>>
AppInventory::catalogueVerdict(const std::string& path, const std::vector<std::string>& licences) const
{
    if (!licences.empty())
        return std::nullopt;
    const std::string target = CacheDiscovery::normalized(path);
    for (const auto& row : JunkEntry::catalogue())
        if (CacheDiscovery::normalized(row.location(locations_.home)) == target)
            return std::make_pair(row.tier, row.consequence);
    return std::nullopt;
}

// Tests the path against all the catalogue's locations for this home, where catalogueVerdict wants
// a row at that very path.
bool AppInventory::isInsideCatalogueLocation(const std::string& path) const
{
    return CacheDiscovery::isInside(path, catalogueLocations(locations_.home));
}

} // namespace corvalinth
