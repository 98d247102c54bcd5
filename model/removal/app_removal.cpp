/*
 * Turns ticked application data, or a whole application, into a decision: nothing to do, a refusal
 * with its receipt, or a run that moves items to the Trash. The prepare functions gather each
 * item's path, root, identity and size up front and store them in the run's work, which looks at
 * no list of the caller later. When the work runs, a check is handed to the move along with the
 * items and can still turn one down. The prune functions come last: they take the paths that moved
 * and bring the lists and ticks back in step.
 */
#include "model/removal/app_removal.h"

#include "cleanup/apps/app_running.h"
#include "platform/xdg_paths.h"
#include "storage/trash/owner_check.h"

#include <algorithm>
#include <map>
#include <memory>

namespace corvalinth::model {

const char* const kCannotUninstallItself =
    "Corvalinth can't uninstall itself \u2014 drag it to the Trash in your file manager instead.";
const char* const kSystemAppNotMoved =
    "This app was installed by the system's software manager, so Corvalinth can't move it and will remove "
    "nothing. Uninstall it there, then clear what it left behind from Leftovers.";
const char* const kBundleNotMoved = "The app was not moved; its data was left untouched.";
const char* const kEntryOutsideOwnFolder =
    "This app's desktop entry is not in your own applications folder, so Corvalinth will not move it.";

namespace {

// The facts one run's per-item check reads, captured when it was prepared.
struct ItemFacts {
    // A path mapped to no identity was chosen without one being recorded, and the owner check gets
    // to see that. A path absent from the map was never part of the run, and verify turns it down
    // itself.
    std::map<std::string, std::optional<FileIdentity>> identities;
    std::map<std::string, std::string> roots;
    std::map<std::string, std::string> bundleIDs; // leftovers: the id whose reinstall stops the move

    // Fills both maps together, so verify finds a path in both or in neither.
    void add(const std::string& path, const std::optional<FileIdentity>& identity, const std::string& root)
    {
        identities[path] = identity;
        roots[path] = root;
    }
    // A returned text is the reason the item stays where it is; no value lets it move.
    std::optional<std::string> verify(const std::string& path) const
    {
        auto id = identities.find(path);
        auto root = roots.find(path);
        if (id == identities.end() || root == roots.end())
            return std::string(OwnerCheck::kNoIdentity);
        return OwnerCheck::verifyBeforeRemoval(path, id->second, root->second);
    }
};

// Asked as the apps scan asks it: only the app's own program proves it.
bool isRunning(const InstalledApp& app, const RunningAppsProvider& running)
{
    // Without a provider the answer is false, so a caller that passes none gets no running check,
    // neither before the run nor during it.
    return running && isAppRunning(app, running());
}

std::string startedReason(const InstalledApp& app)
{
    return app.name + " started while this was running. Nothing was moved.";
}

bool isDesktopEntry(const std::string& path)
{
    // The suffix is 8 characters long, so at least one more must stand before it: "a.desktop" with
    // 9 passes, the bare text ".desktop" does not.
    return path.size() > 8 && path.ends_with(".desktop");
}

// Shared by the leftover and unclaimed removals, which differ in how they filter, in the noun for
// the receipt and in whether a reinstall stops an item. The pointers in chosen are read only
// before this returns; the run holds copies, so the caller's list may change afterwards.
RemovalDecision leftoverRun(const std::vector<const Leftover*>& chosen, const std::string& home,
                            const std::string& plural, InstalledTest isInstalled)
{
    if (chosen.empty())
        return RemovalDecision::nothing();
    auto facts = std::make_shared<ItemFacts>();
    std::vector<Trash::Item> items;
    for (const auto* l : chosen) {
        const std::string root = measuredRootFor(l->path, home);
        items.push_back({l->path, root, l->identity, l->size});
        facts->add(l->path, l->identity, root);
        facts->bundleIDs[l->path] = l->bundleID;
    }
    RemovalRun run;
    // One item is named by its bundle id; three give "3 leftovers" or "3 folders", depending on
    // the noun passed in.
    run.subject = chosen.size() == 1 ? chosen.front()->bundleID : std::to_string(chosen.size()) + " " + plural;
    // Counted before the capture below moves the vector away.
    run.total = static_cast<int>(items.size());
    run.work = [items = std::move(items), facts, isInstalled](const Trash::Progress& progress) {
        return Trash::move(items, progress, [&](const std::string& path) -> std::optional<std::string> {
            // Asked per path and not once for the run, so an application that comes back halfway
            // holds back its own leftovers while those of others go on. An item with an empty id
            // skips the question, and so does a run made without a test.
            if (isInstalled) {
                auto id = facts->bundleIDs.find(path);
                if (id != facts->bundleIDs.end() && !id->second.empty() && isInstalled(id->second))
                    return id->second + " is installed again. Nothing was moved.";
            }
            return facts->verify(path);
        });
    };
    return RemovalDecision::start(std::move(run));
}

} // namespace

// Picks the root by length: folders that hold the same path lie inside one another, so the longest
// is the deepest. With home /home/u and the data folder /home/u/.local/share, the path
// /home/u/.local/share/app gets the data folder, 20 characters against 7. Home is the starting
// answer and is not itself compared with the path.
std::string measuredRootFor(const std::string& path, const std::string& home)
{
    std::string best = Trash::standardizedPath(home);
    for (const auto& base :
         {platform::dataHome(), platform::configHome(), platform::cacheHome(), platform::stateHome()}) {
        const std::string folder = Trash::standardizedPath(base);
        // A base folder is never its own root: for /home/u/.cache itself the cache folder is
        // passed over and /home/u stays the answer.
        if (folder.size() > best.size() && OwnerCheck::isUnder(path, folder) && path != folder)
            best = folder;
    }
    return best;
}

std::string runningAppReason(const InstalledApp& app, bool uninstalling)
{
    return app.name + " or one of its helpers is running. Quit it first \u2014 "
           + (uninstalling ? "moving its files now would corrupt whatever it writes on the way out."
                           : "clearing its data now would corrupt whatever it writes on the way out.");
}

bool isGroupContainer(const Leftover& item)
{
    return item.category == "Group Container";
}

// Keeps the application's own order. Ticks that match none of its removable items are ignored, so
// one set of ticks can serve several applications.
std::vector<SupportItem> selectedSupportItems(const InstalledApp& app, const std::set<std::string>& selected)
{
    std::vector<SupportItem> out;
    for (auto& item : app.removableSupportItems())
        if (selected.count(item.path))
            out.push_back(std::move(item));
    return out;
}

std::int64_t selectedSupportBytes(const InstalledApp& app, const std::set<std::string>& selected)
{
    std::int64_t total = 0;
    for (const auto& item : selectedSupportItems(app, selected))
        total += item.size;
    return total;
}

// True for an empty selection too, since a test over no items holds; a caller that needs at least
// one tick has to ask for that separately.
bool selectionIsAllSafe(const InstalledApp& app, const std::set<std::string>& selected)
{
    const auto items = selectedSupportItems(app, selected);
    return std::all_of(items.begin(), items.end(), [](const SupportItem& i) { return i.tier == JunkTier::safe; });
}

// Ignores ticks: it adds up what the safe tier holds across the given applications.
std::int64_t safeAppSupportBytes(const std::vector<InstalledApp>& apps)
{
    std::int64_t total = 0;
    for (const auto& app : apps)
        for (const auto& item : app.removableSupportItems())
            if (item.tier == JunkTier::safe)
                total += item.size;
    return total;
}

// With skipGroupContainers set, the filter is the one prepareLeftoverRemoval uses; without it, the
// one of prepareUnclaimedRemoval. Keep them alike, or the figure shown differs from what the run
// takes on.
std::int64_t selectedLeftoverBytes(const std::vector<Leftover>& items, const std::set<std::string>& selected,
                                   bool skipGroupContainers)
{
    std::int64_t total = 0;
    for (const auto& l : items)
        if (selected.count(l.path) && !(skipGroupContainers && isGroupContainer(l)))
            total += l.size;
    return total;
}

// Uses the same filter as selectedLeftoverBytes. A licence listed by two selected items appears
// twice.
std::vector<std::string> selectedLicences(const std::vector<Leftover>& items, const std::set<std::string>& selected,
                                          bool skipGroupContainers)
{
    std::vector<std::string> out;
    for (const auto& l : items)
        if (selected.count(l.path) && !(skipGroupContainers && isGroupContainer(l)))
            out.insert(out.end(), l.licences.begin(), l.licences.end());
    return out;
}

// Group containers are dropped here even when ticked, so a stale tick cannot bring one into the
// run.
RemovalDecision prepareLeftoverRemoval(const std::vector<Leftover>& leftovers, const std::set<std::string>& selected,
                                       const std::string& home, InstalledTest isInstalled)
{
    std::vector<const Leftover*> chosen;
    for (const auto& l : leftovers)
        if (selected.count(l.path) && !isGroupContainer(l))
            chosen.push_back(&l);
    return leftoverRun(chosen, home, "leftovers", std::move(isInstalled));
}

RemovalDecision prepareUnclaimedRemoval(const std::vector<Leftover>& unclaimed, const std::set<std::string>& selected,
                                        const std::string& home)
{
    std::vector<const Leftover*> chosen;
    for (const auto& l : unclaimed)
        if (selected.count(l.path))
            chosen.push_back(&l);
    // The empty test means no folder is held back because an application is installed; only the
    // recorded facts decide.
    return leftoverRun(chosen, home, "folders", {});
}

// The running question comes after the selection, so an empty selection ends quietly instead of
// producing a refusal. A running application refuses the whole request, not single items.
RemovalDecision prepareSupportDataRemoval(const InstalledApp& app, const std::set<std::string>& selected,
                                          const std::string& home, RunningAppsProvider running)
{
    if (app.isSelf)
        return RemovalDecision::nothing();
    const auto chosen = selectedSupportItems(app, selected);
    if (chosen.empty())
        return RemovalDecision::nothing();
    if (isRunning(app, running))
        return RemovalDecision::refuse(refusalReceipt({{app.bundlePath, runningAppReason(app, false)}}, app.name));

    auto facts = std::make_shared<ItemFacts>();
    std::vector<Trash::Item> items;
    for (const auto& item : chosen) {
        const std::string root = measuredRootFor(item.path, home);
        items.push_back({item.path, root, item.identity, item.size});
        facts->add(item.path, item.identity, root);
    }
    RemovalRun run;
    run.subject = app.name + " data";
    run.total = static_cast<int>(items.size());
    run.removingDesktopID = app.desktopID;
    // The application and the provider are captured by value, because the work may start after the
    // caller's references are gone.
    run.work = [items = std::move(items), facts, app, running](const Trash::Progress& progress) {
        return Trash::move(items, progress, [&](const std::string& path) -> std::optional<std::string> {
            // Asked again for each path checked: if the application starts after two of five items
            // have moved and keeps running, the other three are turned down.
            if (isRunning(app, running))
                return startedReason(app);
            return facts->verify(path);
        });
    };
    return RemovalDecision::start(std::move(run));
}

namespace {

// Why an uninstall of this app moves nothing at all, before anything on
// disk is looked at; none when it may go ahead.
std::optional<std::string> staticRefusal(const InstalledApp& app, const std::string& applicationsFolder)
{
    if (app.isSelf)
        return std::string(kCannotUninstallItself);
    // Applications of the system's software manager are its to remove.
    if (app.isSystemApp)
        return std::string(kSystemAppNotMoved);
    // A desktop entry is moved only from the user's own applications folder:
    // one in a system-wide or another data folder stays where it is.
    const std::string entries = Trash::standardizedPath(applicationsFolder);
    const std::string bundlePath = Trash::standardizedPath(app.bundlePath);
    // Applies when the desktop entry itself is what would move. It is refused when no folder was
    // given, when it lies outside that folder, or when the path is the folder itself. With the
    // user's folder at /home/u/.local/share/applications, /usr/share/applications/a.desktop is
    // refused, while a program such as /opt/a/a is not tested here.
    if ((bundlePath == Trash::standardizedPath(app.desktopFile) || isDesktopEntry(bundlePath))
        && (entries.empty() || !OwnerCheck::isUnder(bundlePath, entries) || bundlePath == entries))
        return std::string(kEntryOutsideOwnFolder);
    return std::nullopt;
}

// The user's own desktop entry when it moves after the program, as a
// second item; empty when the entry is the bundle itself or lies elsewhere.
std::string entryBesideProgram(const InstalledApp& app, const std::string& applicationsFolder)
{
    const std::string entries = Trash::standardizedPath(applicationsFolder);
    const std::string entry = Trash::standardizedPath(app.desktopFile);
    // An entry that fails this is merely left out, and the program can still be uninstalled;
    // staticRefusal stops everything only when the entry is the bundle itself.
    if (!entry.empty() && entry != Trash::standardizedPath(app.bundlePath) && !entries.empty()
        && OwnerCheck::isUnder(entry, entries) && entry != entries)
        return entry;
    return {};
}

} // namespace

// Follows the order and choices of prepareUninstall, so change both together. The real run can
// hold less: it leaves out an entry whose identity cannot be read, and it is refused while the
// application runs, which is not asked here.
std::vector<std::string> uninstallPaths(const InstalledApp& app, const std::string& applicationsFolder)
{
    if (staticRefusal(app, applicationsFolder))
        return {};
    std::vector<std::string> out{app.bundlePath};
    if (std::string entry = entryBesideProgram(app, applicationsFolder); !entry.empty())
        out.push_back(std::move(entry));
    for (const auto& item : app.removableSupportItems())
        out.push_back(item.path);
    return out;
}

RemovalDecision prepareUninstall(const InstalledApp& app, const std::string& home,
                                 const std::string& applicationsFolder, RunningAppsProvider running)
{
    if (auto reason = staticRefusal(app, applicationsFolder))
        return RemovalDecision::refuse(refusalReceipt({{app.bundlePath, *reason}}, app.name));
    if (isRunning(app, running))
        return RemovalDecision::refuse(refusalReceipt({{app.bundlePath, runningAppReason(app, true)}}, app.name));

    auto facts = std::make_shared<ItemFacts>();
    // The program's root is "/", because it need not lie under the home folder as support data
    // does.
    const Trash::Item bundle{app.bundlePath, "/", app.bundleIdentity, app.bundleSize};
    facts->add(app.bundlePath, app.bundleIdentity, "/");

    // The rest moves only after the program did: the user's own desktop
    // entry (its identity taken now, when the uninstall was confirmed),
    // then the support data.
    std::vector<Trash::Item> rest;
    const std::string entries = Trash::standardizedPath(applicationsFolder);
    if (const std::string entry = entryBesideProgram(app, applicationsFolder); !entry.empty()) {
        // An entry whose identity cannot be read now is left out of the run and of its total, and
        // the uninstall goes on without it.
        if (auto identity = FileIdentity::of(entry)) {
            rest.push_back({entry, entries, identity, 0});
            facts->add(entry, identity, entries);
        }
    }
    // Takes every removable support item and no ticks, unlike prepareSupportDataRemoval.
    for (const auto& item : app.removableSupportItems()) {
        const std::string root = measuredRootFor(item.path, home);
        rest.push_back({item.path, root, item.identity, item.size});
        facts->add(item.path, item.identity, root);
    }

    RemovalRun run;
    run.subject = app.name;
    // The 1 is the program: with an entry and three support items the total is 5.
    run.total = 1 + static_cast<int>(rest.size());
    run.removingDesktopID = app.desktopID;
    // The work needs its own copy, since run is moved out on return and a reference into it would
    // dangle.
    const int total = run.total;
    run.work = [bundle, rest = std::move(rest), facts, app, running, total](const Trash::Progress& progress) {
        auto check = [&](const std::string& path) -> std::optional<std::string> {
            if (isRunning(app, running))
                return startedReason(app);
            return facts->verify(path);
        };
        // The program goes in a call of its own, so its result is known before anything else is
        // touched. The callback drops that call's own total and reports against the whole run's.
        Trash::Outcome outcome = Trash::move(
            std::vector<Trash::Item>{bundle},
            [&](int done, int, const std::string& current) {
                if (progress)
                    progress(done, total, current);
            },
            check);
        // Only the program's path among the moved ones counts as success; whatever else the
        // outcome holds, the data stays.
        const bool bundleMoved =
            std::find(outcome.moved.begin(), outcome.moved.end(), bundle.path) != outcome.moved.end();
        if (!bundleMoved) {
            // Each remaining item is listed as failed, so the receipt accounts for the whole run,
            // and progress is then sent to its end although nothing more is tried.
            for (const auto& item : rest)
                outcome.failed.push_back({item.path, kBundleNotMoved});
            if (progress)
                progress(total, total, "");
            return outcome;
        }
        if (rest.empty())
            return outcome;
        Trash::Outcome second = Trash::move(
            rest,
            [&](int done, int, const std::string& current) {
                // The program already counts as one, so with four further items the fourth is
                // reported as 5 of 5.
                if (progress)
                    progress(done + 1, total, current);
            },
            check);
        // Joins both outcomes with the program's entries first. The second may hold failures
        // although the program moved, for example when the application started in between.
        outcome.moved.insert(outcome.moved.end(), second.moved.begin(), second.moved.end());
        outcome.failed.insert(outcome.failed.end(), second.failed.begin(), second.failed.end());
        outcome.reclaimed += second.reclaimed;
        return outcome;
    };
    return RemovalDecision::start(std::move(run));
}

// Items that failed to move stay listed and ticked, so they can be tried again.
void pruneLeftovers(std::vector<Leftover>& items, std::set<std::string>& selected, const MovedPaths& moved)
{
    std::erase_if(items, [&](const Leftover& l) { return moved.count(l.path) > 0; });
    for (const auto& path : moved)
        selected.erase(path);
}

void pruneSupportItems(std::vector<InstalledApp>& apps, const std::string& desktopID,
                       std::set<std::string>& selectedSupport, const MovedPaths& moved)
{
    auto app = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.desktopID == desktopID; });
    // An application no longer in the list is no error; the ticks below are still cleared.
    if (app != apps.end())
        std::erase_if(app->supportItems, [&](const SupportItem& i) { return moved.count(i.path) > 0; });
    for (const auto& path : moved)
        selectedSupport.erase(path);
}

bool pruneUninstalled(std::vector<InstalledApp>& apps, const InstalledApp& app, std::set<std::string>& selectedSupport,
                      const MovedPaths& moved)
{
    // Whatever moved is no longer ticked, whether or not the app went.
    for (const auto& path : moved)
        selectedSupport.erase(path);
    if (!moved.count(app.bundlePath))
        return false;
    // The app passed in must not be an element of apps: erasing shifts the elements while the test
    // still reads its desktop id.
    std::erase_if(apps, [&](const InstalledApp& a) { return a.desktopID == app.desktopID; });
    return true;
}

} // namespace corvalinth::model
