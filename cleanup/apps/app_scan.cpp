#include "cleanup/apps/app_inventory.h"

#include "cleanup/apps/app_launchers.h"
#include "cleanup/apps/app_paths.h"
#include "cleanup/apps/app_running.h"
#include "platform/ascii_text.h"
#include "platform/package_owner.h"
#include "platform/path_text.h"
#include "platform/program_kinds.h"
#include "platform/worker_thread.h"
#include "platform/xdg_paths.h"
#include "storage/trash/trash.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/stat.h>

namespace corvalinth {

AppInventory::AppInventory(Locations locations, platform::RegistryLocations registry, std::string ownBundleID,
                           std::string ownSupportFolder, Resolver resolvesInstalledApp)
    : locations_(std::move(locations)), registry_(std::move(registry)), ownBundleID_(std::move(ownBundleID)),
      ownSupportFolder_(std::move(ownSupportFolder)), resolvesInstalledApp_(std::move(resolvesInstalledApp))
{
    if (!resolvesInstalledApp_)
        resolvesInstalledApp_ = [](const std::string&) { return false; };
    runningApps = &OwnerCheck::runningApps;
}

AppInventory::Resolver AppInventory::cachedResolver(platform::RegistryLocations where)
{
    // One scan asks about many names: list the desktop entries once, on the
    // worker, the first time the question comes.
    auto snapshot = std::make_shared<std::optional<platform::InstalledApplications>>();
    return [where = std::move(where), snapshot](const std::string& id) {
        if (!*snapshot)
            snapshot->emplace(where);
        return (*snapshot)->contains(id);
    };
}

std::unique_ptr<AppInventory> AppInventory::makeDefault(const std::string& ownBundleID)
{
    auto where = platform::RegistryLocations::fromEnvironment();
    return std::make_unique<AppInventory>(Locations::fromEnvironment(), where,
                                          ownBundleID.empty() ? std::string(platform::kApplicationId) : ownBundleID,
                                          platform::kOrganisation, cachedResolver(where));
}

AppInventory::~AppInventory()
{
    if (workerStarted_) {
        cancel();
        pthread_join(worker_, nullptr);
    }
}

bool AppInventory::defaultResolver(const std::string& bundleID)
{
    return platform::isApplicationInstalled(bundleID);
}

void AppInventory::cancel()
{
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = true;
}

bool AppInventory::isCancelled() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return cancelled_;
}

std::future<AppInventory::Inventory> AppInventory::scan(Progress progress)
{
    if (scanRequested_) {
        // One object serves one scan; a second request gets an empty,
        // incomplete answer rather than an exception.
        std::promise<Inventory> none;
        Inventory empty;
        empty.searchedEverywhere = false;
        none.set_value(std::move(empty));
        return none.get_future();
    }
    scanRequested_ = true;
    auto future = workerResult_.get_future();
    workerProgress_ = std::move(progress);
    if (platform::startWorkerThread([this] { workerResult_.set_value(run(workerProgress_)); }, &worker_)) {
        workerStarted_ = true;
    } else {
        // No thread to be had: answer on this one rather than never.
        workerResult_.set_value(run(workerProgress_));
    }
    return future;
}

AppInventory::Inventory AppInventory::run(const Progress& progress)
{
    Inventory result;
    std::vector<Candidate> found;
    result.apps = installedApps(progress, found);
    {
        std::lock_guard<std::mutex> guard(lock_);
        result.searchedEverywhere = unreadableApplicationRoots_ == 0;
    }
    if (isCancelled())
        return result;

    if (progress)
        progress({"Loading icons", 0, 0, 0});
    for (const auto& app : result.apps)
        if (!app.icon.empty())
            result.icons[app.desktopID] = app.icon;
    if (isCancelled())
        return result;

    if (progress)
        progress({"Looking for leftovers", 0, 0, 0});
    std::set<std::string> installedIDs;
    for (const auto& c : found) {
        installedIDs.insert(c.app.bundleID);
        installedIDs.insert(platform::stripDesktopSuffix(c.app.desktopID));
        if (!c.app.flatpakID.empty())
            installedIDs.insert(c.app.flatpakID);
        if (!c.app.snapName.empty())
            installedIDs.insert(c.app.snapName);
    }
    result.leftovers = leftovers(installedIDs);
    if (isCancelled())
        return result;

    if (progress)
        progress({"Checking unclaimed support folders", 0, 0, 0});
    std::vector<InstalledApp> claimants = result.apps;
    for (const auto& c : found)
        if (c.app.noDisplay)
            claimants.push_back(describe(c));
    result.unclaimed = unclaimedFolders(claimedNames(claimants));
    return result;
}

namespace {

// The names another app is known by that a window class may repeat: its
// window class, its program's name, its snap name and its Flatpak id (and
// that id's last part), lower-cased.
std::set<std::string> namesOf(const platform::RegisteredApp& app)
{
    std::set<std::string> names;
    auto add = [&](const std::string& name) {
        if (!name.empty())
            names.insert(platform::asciiLowered(name));
    };
    add(app.windowClass);
    if (const std::string program = platform::baseName(app.executable); !platform::isLauncherName(program))
        add(program);
    add(app.snapName);
    add(app.flatpakID);
    if (auto dot = app.flatpakID.rfind('.'); dot != std::string::npos)
        add(app.flatpakID.substr(dot + 1));
    return names;
}

} // namespace

// An entry whose program gives it no name of its own (an interpreter, a
// launcher, a shell command too involved to follow) does not own the
// window class it shares with another app either: those windows, and the
// folders named after them, are the other app's.
void AppInventory::dropBorrowedWindowClasses(const std::vector<platform::RegisteredApp>& apps,
                                             std::vector<Candidate>& candidates)
{
    auto nameless = [&](std::size_t i) {
        const auto source = apps[i].source;
        return candidates[i].executableName.empty() && source != platform::AppSource::flatpak
               && source != platform::AppSource::snap;
    };
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].windowClass.empty() || !nameless(i))
            continue;
        const std::string windowClass = platform::asciiLowered(candidates[i].windowClass);
        for (std::size_t j = 0; j < apps.size(); ++j) {
            if (j == i || nameless(j))
                continue;
            if (namesOf(apps[j]).count(windowClass)) {
                candidates[i].windowClass.clear();
                break;
            }
        }
    }
}

std::vector<AppInventory::Candidate> AppInventory::candidates(const platform::RegistryListing& listing) const
{
    std::vector<Candidate> out;
    const auto shortcuts = startsAnotherAppsProgram(listing.apps, registry_.dataHome + "/applications");
    for (std::size_t i = 0; i < listing.apps.size(); ++i) {
        const auto& app = listing.apps[i];
        Candidate c;
        c.app = app;
        // An entry that hands its program a document, a folder or a link,
        // and one that starts another app's program, are both shortcuts.
        c.isShortcut = !app.shortcutTo.empty() || shortcuts[i];
        // Uninstalling a launcher moves its entry alone: a program of the
        // user's it starts is another app's too, so it stays, and that is
        // what the dialog says of it.
        if (c.isShortcut && app.shortcutTo.empty() && !app.isSystem && !app.desktopFile.empty()) {
            if (app.bundlePath != app.desktopFile && c.app.keptBecause == platform::RegisteredApp::KeptProgram::none) {
                c.app.keptBecause = platform::RegisteredApp::KeptProgram::shared;
                c.app.keptProgram = app.bundlePath;
            }
            if (c.app.keptBecause == platform::RegisteredApp::KeptProgram::script)
                c.app.keptBecause = platform::RegisteredApp::KeptProgram::shared;
            c.app.bundlePath = app.desktopFile;
        }
        c.displayName = app.name.empty() ? platform::stripDesktopSuffix(app.desktopID) : app.name;
        std::string program = platform::baseName(app.executable);
        bool sandboxed = app.source == platform::AppSource::flatpak || app.source == platform::AppSource::snap;
        // A shortcut answers to none of its program's names, nor does an
        // entry that only hands its program to another one (`pkill
        // syncthing` is no name of Syncthing's data), nor a runner of the
        // app's own script (`uv run ~/tool/main.py`).
        if (!sandboxed && !c.isShortcut && !app.launch.throughUnknownWrapper && app.script.empty() && !program.empty()
            && !platform::isLauncherName(program))
            c.executableName = program;
        if (!sandboxed && !c.isShortcut)
            c.windowClass = app.windowClass;
        c.containerKey = !app.flatpakID.empty() ? app.flatpakID : app.snapName;
        out.push_back(std::move(c));
    }
    dropBorrowedWindowClasses(listing.apps, out);
    return out;
}

InstalledApp AppInventory::describe(const Candidate& c) const
{
    const auto& reg = c.app;
    InstalledApp app;
    app.name = c.displayName;
    app.bundleID = reg.bundleID;
    app.bundlePath = reg.bundlePath;
    app.version = reg.version.empty() ? "—" : reg.version;
    app.isSystemApp = reg.isSystem;
    app.isSelf = reg.bundleID == ownBundleID_ || platform::stripDesktopSuffix(reg.desktopID) == ownBundleID_;
    app.source = platform::appSourceName(reg.source);
    app.desktopID = reg.desktopID;
    app.desktopFile = reg.desktopFile;
    app.executable = reg.executable;
    app.windowClass = reg.windowClass;
    app.icon = reg.icon;
    app.noDisplay = reg.noDisplay;
    app.package = reg.package;
    app.programPackage = reg.programPackage;
    app.flatpakID = reg.flatpakID;
    app.snapName = reg.snapName;
    app.keptProgram = reg.keptProgram;
    switch (reg.keptBecause) {
    case platform::RegisteredApp::KeptProgram::none: break;
    case platform::RegisteredApp::KeptProgram::shared: app.keptBecause = "shared"; break;
    case platform::RegisteredApp::KeptProgram::interpreter: app.keptBecause = "interpreter"; break;
    case platform::RegisteredApp::KeptProgram::folder: app.keptBecause = "folder"; break;
    case platform::RegisteredApp::KeptProgram::script: app.keptBecause = "script"; break;
    case platform::RegisteredApp::KeptProgram::handed: app.keptBecause = "handed"; break;
    case platform::RegisteredApp::KeptProgram::shortcut: app.keptBecause = "shortcut"; break;
    }
    app.shortcutTo = reg.shortcutTo;
    return app;
}

namespace {

// The file the entry finally runs, when that is the app's own program: a
// sandbox proves a Flatpak or Snap app runs, a shortcut starts another
// app's program, and an interpreter or a launcher runs for any program
// (for an interpreter given a script, the script is the program).
std::string ownProgramOf(const AppInventory::Candidate& c)
{
    const auto& reg = c.app;
    if (reg.source == platform::AppSource::flatpak || reg.source == platform::AppSource::snap || c.isShortcut)
        return {};
    const platform::EntryLaunch& launch = reg.launch;
    if (!launch.script.empty())
        return launch.script;
    if (launch.unread || launch.runsModuleOrCommand || launch.real.empty()
        || platform::isLauncherName(platform::baseName(launch.real)))
        return {};
    return launch.real;
}

} // namespace

std::vector<InstalledApp> AppInventory::installedApps(const Progress& progress, std::vector<Candidate>& found)
{
    auto running = runningApps ? runningApps() : std::vector<OwnerCheck::RunningApp>{};
    platform::RegistryListing listing = listApplications ? listApplications() : platform::listApplications(registry_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        unreadableApplicationRoots_ += listing.unreadableFolders;
    }
    found = candidates(listing);
    // NoDisplay entries are installed (they protect their data from the
    // leftovers pass) but are helpers, not apps the user picks from a menu.
    std::vector<Candidate> listed;
    for (const auto& c : found)
        if (!c.app.noDisplay)
            listed.push_back(c);
    SupportIndex index = supportIndex(listed, progress);
    auto counts = claimCounts(listed);

    platform::PackageOwners packages(registry_.dpkgRoot);
    std::map<std::string, Trash::Measurement> measured; // each bundle or package once
    std::vector<InstalledApp> apps;
    const int n = static_cast<int>(listed.size());
    for (int i = 0; i < n; ++i) {
        if (isCancelled())
            break;
        const Candidate& c = listed[i];
        if (progress)
            progress({c.displayName, i, n, 0});

        const auto& reg = c.app;
        std::string measureKey = reg.source == platform::AppSource::package
                                     ? "package:" + reg.package + ":" + reg.programPackage
                                     : reg.bundlePath;
        auto cached = measured.find(measureKey);
        Trash::Measurement m;
        if (cached != measured.end()) {
            m = cached->second;
        } else if (reg.source == platform::AppSource::package) {
            // A package's files are spread over the system folders: its size
            // is that of the files dpkg installed for it.
            m.bytes = packages.installedBytes(reg.package, [this] { return isCancelled(); });
            if (!reg.programPackage.empty())
                m.bytes += packages.installedBytes(reg.programPackage, [this] { return isCancelled(); });
            measured[measureKey] = m;
        } else if (!reg.bundlePath.empty()) {
            auto last = std::chrono::steady_clock::time_point::min();
            auto report = [&](std::int64_t bytes) {
                auto now = std::chrono::steady_clock::now();
                if (last != std::chrono::steady_clock::time_point::min() && now - last < std::chrono::milliseconds(250))
                    return;
                last = now;
                if (progress)
                    progress({c.displayName, i, n, bytes});
            };
            m = Trash::measureItem(
                reg.bundlePath, false, [this] { return isCancelled(); }, report);
            measured[measureKey] = m;
        }

        InstalledApp app = describe(c);
        // What a move frees counts only for an app the program moves; one it
        // never moves (Flatpak, Snap, a package, the system's, itself) shows
        // what it takes up, though Flatpak hard-links every file it deploys.
        app.bundleSize = app.canBeRemoved() ? m.freeable() : m.bytes;
        app.bundleIdentity = m.identity;
        app.bundleUnreadable = m.unreadable;
        app.supportItems = supportItems(c, index, counts);
        app.lastUsedDays = lastUsedDays(c);
        app.ownProgram = ownProgramOf(c);
        app.isRunning = isAppRunning(app, running);
        apps.push_back(std::move(app));
        if (afterMeasuringApp)
            afterMeasuringApp(i);
    }
    std::stable_sort(apps.begin(), apps.end(), &InstalledApp::largerFirst);
    return apps;
}

} // namespace corvalinth
