/*
 * Tells whether a path is another program's data or part of a store. The places are compared as
 * text, in two forms: as written and with links resolved. Store answers come from the file's name,
 * then its first bytes, then the listings of the folders above it. AppDataAndStores keeps what it
 * learns per folder for its whole life, so a later change on disk is not noticed.
 * measureWatchingForStores uses none of that: it walks one item and looks at each listing as it
 * passes.
 */
#include "cleanup/app_data_and_stores.h"

#include "cleanup/junk/junk_folder_reading.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/resolved_path.h"
#include "platform/xdg_paths.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace corvalinth {

namespace {

// An empty or relative path gives an empty string, which callers take as no folder at all.
std::string normalFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return std::string();
    return platform::lexicallyNormal(path);
}

// A folder's entries by name and type, links not followed; nothing when it
// cannot be listed (then it tells nothing).
std::vector<std::pair<std::string, bool>> listedEntries(const std::string& folder)
{
    std::vector<std::pair<std::string, bool>> entries;
    // Without touching its access time where the kernel permits it: a look
    // changes nothing.
    DIR* dir = junkfs::openFolderListing(folder, true);
    if (!dir)
        return entries;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = e->d_type == DT_DIR;
        // Some file systems do not report the type in the listing, so it is asked for separately.
        // A failed look counts as not a folder.
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        // The name is copied because the next readdir may overwrite the entry.
        entries.emplace_back(std::string(name), isFolder);
    }
    ::closedir(dir);
    return entries;
}

StoreListingSigns listingSigns(const std::string& folder)
{
    const auto entries = listedEntries(folder);
    std::vector<StoreListingEntry> views;
    views.reserve(entries.size());
    for (const auto& [name, isFolder] : entries)
        views.push_back({name, isFolder});
    return readStoreListing(views);
}

} // namespace

AppDataPlaces::AppDataPlaces(std::string home, std::vector<std::string> folders, std::vector<std::string> caches)
    : home_(normalFolder(home))
{
    if (home_.empty())
        home_.assign(1, '/'); // no home known
    // A folder that is "/", the home or above it would make everything one
    // program's (an XDG variable set to the home, say): it is left out.
    auto keep = [&](const std::string& folder) {
        // With the home /home/u, a folder /home is dropped because the home lies inside it, while
        // /home/u/.config is kept. home_ must be set before this runs.
        const std::string f = normalFolder(folder);
        return !f.empty() && f != "/" && !platform::isSameOrInside(home_, f) ? f : std::string();
    };
    for (const auto& folder : folders)
        if (auto f = keep(folder); !f.empty())
            folders_.push_back(f);
    for (const auto& folder : caches)
        if (auto f = keep(folder); !f.empty())
            caches_.push_back(f);
}

AppDataPlaces AppDataPlaces::forHome(const std::string& home)
{
    return AppDataPlaces(home,
                         {platform::configHome(), platform::dataHome(), platform::stateHome(),
                          platform::joinPath(home, ".var/app"), platform::joinPath(home, "snap")},
                         {platform::cacheHome(), platform::joinPath(home, ".cache")});
}

AppDataPlaces AppDataPlaces::fromEnvironment()
{
    return forHome(platform::homeFolder());
}

bool AppDataPlaces::holds(std::string_view path) const
{
    // Caches are tested first: ~/.cache is itself a hidden entry in the home, and the last rule
    // would otherwise claim it. A cache inside one of the folders is let through the same way.
    for (const auto& cache : caches_)
        if (platform::isSameOrInside(path, cache))
            return false;
    for (const auto& folder : folders_)
        if (platform::isSameOrInside(path, folder))
            return true;
    // A hidden entry directly in the home: a program's own folder or file.
    if (home_ == "/" || path.size() <= home_.size() + 1 || !platform::isSameOrInside(path, home_))
        return false;
    // For the home /home/u, index 7 is the slash and index 8 the first letter of the entry, so
    // /home/u/.ssh/config gives a dot. The length test above keeps the index in range and answers
    // false for the home itself. Anything below a hidden entry counts too.
    return path[home_.size() + 1] == '.';
}

StoreHead StoreHead::of(std::string_view head)
{
    StoreHead out;
    out.store = storeByHead(head, false);
    // The raw image reading is tried only when the plain one finds nothing, so at most one of the
    // two fields is set.
    if (!out.store)
        out.asRawImage = storeByHead(head, true);
    return out;
}

std::optional<StoreFinding> StoreHead::forName(std::string_view name) const
{
    if (store)
        return store;
    if (asRawImage && isRawImageName(name))
        return asRawImage;
    return std::nullopt;
}

// places_ is declared before resolved_, so it is copied before the argument is moved from.
// resolved_ holds the unresolved places only until the last line replaces it.
AppDataAndStores::AppDataAndStores(AppDataPlaces places) : places_(places), resolved_(std::move(places))
{
    auto real = [](const std::string& path) {
        // A path that cannot be resolved is kept as written, so the place is not lost.
        std::string resolved = platform::resolvedPath(path);
        return resolved.empty() ? path : resolved;
    };
    const std::string realHome = real(places_.home_);
    std::vector<std::string> folders, caches;
    for (const auto& f : places_.folders_)
        folders.push_back(real(f));
    for (const auto& f : places_.caches_)
        caches.push_back(real(f));
    // A hidden link directly in the home names a program's folder kept
    // elsewhere; not when it points at one of the user's own folders.
    std::vector<std::string> userFolders;
    for (const auto& u : platform::userFolders())
        userFolders.push_back(real(u));
    if (places_.home_ != "/")
        for (const auto& [name, isFolder] : listedEntries(places_.home_)) {
            // Real hidden folders need no entry here, since holds() already covers them through
            // the home.
            if (isFolder || name[0] != '.')
                continue;
            const std::string link = platform::childPath(places_.home_, name);
            struct stat st {};
            // lstat shows that the entry is a link; stat then overwrites st with what it points
            // at. A dangling link fails the second call and is skipped.
            if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ::stat(link.c_str(), &st) != 0
                || !S_ISDIR(st.st_mode))
                continue;
            const std::string target = platform::resolvedPath(link);
            // Refused when a user folder is the target or lies inside it. A target deeper inside a
            // user folder is still taken, as that claims only the part the link names.
            if (target.empty() || std::any_of(userFolders.begin(), userFolders.end(), [&](const std::string& u) {
                    return platform::isSameOrInside(u, target);
                }))
                continue;
            folders.push_back(target);
        }
    // Going through the constructor applies its filter again, so a link to "/" or to a folder
    // above the real home adds nothing.
    resolved_ = AppDataPlaces(realHome, std::move(folders), std::move(caches));
}

const std::string& AppDataAndStores::resolvedFolder(const std::string& folder)
{
    // An empty result is kept as well, so a folder that cannot be resolved is tried once.
    // References into the map stay valid as it grows.
    auto it = resolvedFolders_.find(folder);
    if (it == resolvedFolders_.end())
        it = resolvedFolders_.emplace(folder, platform::resolvedPath(folder)).first;
    return it->second;
}

// The home as written is tried before the resolved one, because callers pass folders in both
// forms. For the home itself the stop equals the folder, and its chain is empty.
std::string AppDataAndStores::stopFor(const std::string& folder) const
{
    if (platform::isSameOrInside(folder, places_.home()))
        return places_.home();
    if (platform::isSameOrInside(folder, resolved_.home()))
        return resolved_.home();
    return "/";
}

const AppDataAndStores::Chain& AppDataAndStores::chainOf(const std::string& folder)
{
    static const Chain kNothing;
    const std::string stop = stopFor(folder);
    // The folders not yet known, from `folder` up, below the stop.
    std::vector<std::string> pending;
    const Chain* above = &kNothing;
    // A known folder already carries everything from above it, so the climb ends there. With
    // /home/u/a known, asking for /home/u/a/b/c leaves c and b pending, and b is then worked out
    // before c.
    for (std::string at = folder; !at.empty() && at != stop && at != "/"; at = platform::parentFolder(at)) {
        if (auto it = chains_.find(at); it != chains_.end()) {
            above = &it->second;
            break;
        }
        pending.push_back(at);
    }
    // Top down: a folder inside a store is the store's without a look.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        Chain here;
        if (above->store) {
            here = *above;
        } else {
            const StoreListingSigns signs = listingSigns(*it);
            // The marker is passed down, so encrypted entries in a subfolder are recognised by a
            // marker higher up. Neither sign is enough alone.
            here.secrets = above->secrets || signs.secrets;
            if (auto whole = signs.wholeFolder())
                here.store = std::move(whole);
            else if (signs.encrypted && here.secrets)
                here.store = passwordStoreFinding();
        }
        // Adding to an unordered_map does not move its elements, so this pointer and references
        // returned earlier stay good. Each folder on the way gets its own entry.
        above = &chains_.emplace(*it, std::move(here)).first->second;
    }
    return *above;
}

std::optional<StoreFinding> AppDataAndStores::storeAt(const std::string& folder, const std::string& real,
                                                      bool encryptedName)
{
    // The two forms can have different parents, so both chains are asked, the written one first.
    // The real one is skipped when it is empty or the same.
    for (const std::string* f : {&folder, &real}) {
        if (f->empty() || (f == &real && real == folder))
            continue;
        const Chain& chain = chainOf(*f);
        if (chain.store)
            return chain.store;
        // The file's own folder lists it too; this holds when it could not be listed.
        if (encryptedName && chain.secrets)
            return passwordStoreFinding();
    }
    return std::nullopt;
}

HeldBack AppDataAndStores::file(const std::string& path, const StoreHead* head)
{
    const std::string folder = platform::parentFolder(path);
    const std::string name = platform::baseName(path);
    const std::string real = resolvedFolder(folder);
    HeldBack out;
    // Only the folder's links are resolved and the name is put back on, so a file that is itself a
    // link is judged by where it lies, not by its target.
    out.otherProgramsData = places_.holds(path) || (!real.empty() && resolved_.holds(platform::childPath(real, name)));
    // The name and the head need no disk access here; folders are listed only when both say
    // nothing.
    out.store = storeFileByName(name);
    if (!out.store && head)
        out.store = head->forName(name);
    if (!out.store)
        out.store = storeAt(folder, real, isEncryptedEntryName(name));
    return out;
}

bool AppDataAndStores::otherProgramsData(const std::string& path)
{
    if (places_.holds(path))
        return true;
    // Unlike in file(), the path itself is resolved, so a link to a folder is judged by its target
    // too.
    const std::string& real = resolvedFolder(path);
    return !real.empty() && resolved_.holds(real);
}

HeldBack AppDataAndStores::folder(const std::string& path)
{
    HeldBack out;
    out.otherProgramsData = otherProgramsData(path);
    // The chain starts at the folder itself, so its own listing counts, but nothing deeper is
    // read.
    out.store = storeAt(path, resolvedFolder(path), false);
    return out;
}

// The first reason that fits is the one given. A finding also ends the walk early, so it is tested
// before the signs of an incomplete walk.
std::optional<std::string> WatchedMeasurement::heldBack() const
{
    if (store)
        return "it holds " + store->reason;
    if (programFolder)
        return "it holds " + *programFolder;
    // The move would refuse it, so it is not offered and counts nowhere.
    if (measurement.otherOwner)
        return "part of it belongs to another user";
    // One unreadable entry is enough, since a store could be in it.
    if (measurement.unreadable > 0 || missedSome)
        return std::string("part of it could not be read, so what it holds is unknown");
    if (measurement.cancelled)
        return std::string("it was not read to the end");
    return std::nullopt;
}

WatchedMeasurement measureWatchingForStores(const std::string& path, bool collectLicences,
                                            const std::function<bool()>& isCancelled)
{
    StoreWatch watch;
    WatchedMeasurement out;
    // A store or a program's folder settles it: the rest of the walk would
    // change nothing.
    auto stop = [&] {
        // isCancelled may be empty, and calling an empty std::function throws, so it is tested
        // first.
        return watch.finding().has_value() || out.programFolder.has_value() || (isCancelled && isCancelled());
    };
    std::vector<platform::ListedName> names;
    auto look = [&](const Trash::ListedFolder& folder) {
        watch.look(folder);
        // The first program folder found is kept; later listings go only to the watch.
        if (out.programFolder)
            return;
        // The vector is shared by all calls to save allocations, so it must be emptied for each
        // folder.
        names.clear();
        // 0111 covers the execute bits of owner, group and others: a regular file with mode 0755
        // counts as executable, one with 0644 does not. Folders carry these bits as well, hence
        // the test for a regular file.
        for (const auto& entry : folder.entries)
            names.push_back({entry.name, S_ISDIR(entry.mode), S_ISREG(entry.mode) && (entry.mode & 0111) != 0});
        out.programFolder =
            platform::programFolderByListing(platform::baseName(std::string(folder.name)), names, folder.fd);
    };
    // During the walk look fills watch and out.programFolder, and stop reads them. The watch's
    // results are therefore taken only after this returns.
    out.measurement = Trash::measureItem(path, collectLicences, stop, {}, look);
    out.store = watch.finding();
    out.missedSome = watch.missedSome();
    return out;
}

} // namespace corvalinth
