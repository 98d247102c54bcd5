/*
 * Runs the inventory scan from start to finish on a worker thread and delivers its result through
 * a future. The worker calls run, which reads the application registry, turns its entries into
 * candidates, measures and describes the listed ones, and then passes the identifiers and names it
 * gathered to the leftovers and unclaimed passes. The cancel flag and the count of unreadable
 * folders are shared state guarded by lock_. Cancelling is cooperative: the passes poll the flag,
 * and a stopped scan still delivers what it had gathered so far.
 */
#include "cleanup/app_inventory.h"

#include "cleanup/app_paths.h"
#include "platform/package_owner.h"
#include "platform/xdg_paths.h"
#include "storage/trash.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace corvalinth {

namespace {

// Programs that only start another one: their name says nothing about the
// application, and every app started through them would share it.
bool isGenericLauncher(const std::string& name)
{
    // Names are matched whole, apart from versioned interpreters: "python3.11" counts through the
    // prefix test below, while "python3-config" does not.
    static const std::set<std::string> launchers = {
        "env", "sh", "bash", "dash", "zsh", "python", "python2", "python3", "perl", "ruby", "java", "node",
        "flatpak", "snap", "gtk-launch", "xdg-open", "sudo", "pkexec", "wine", "mono", "gio", "kioclient5",
        "kioclient", "electron", "true", "false",
    };
    return launchers.count(name) || name.rfind("python3.", 0) == 0;
}

std::string baseName(const std::string& path)
{
    // "/usr/bin/gedit" gives "gedit", a name without a slash is returned whole, and a path ending
    // in a slash gives an empty string.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stripDesktop(const std::string& id)
{
    // The strict comparison leaves an id that is nothing but ".desktop" whole, so stripping never
    // produces an empty name from a non-empty one.
    if (id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0)
        return id.substr(0, id.size() - 8);
    return id;
}

std::string xmlAttribute(const std::string& element, const std::string& name)
{
    // The leading space ties the match to the start of an attribute name: looking for "name" must
    // not hit the tail of something like app-name="x". A missing or unterminated attribute gives
    // an empty string.
    std::string key = " " + name + "=\"";
    auto at = element.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    auto end = element.find('"', at);
    if (end == std::string::npos)
        return {};
    std::string raw = element.substr(at, end - at), out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        auto semi = raw.find(';', i);
        // An ampersand with no semicolon after it cannot start an entity and is kept as it stands.
        if (semi == std::string::npos) {
            out += raw[i];
            continue;
        }
        std::string entity = raw.substr(i + 1, semi - i - 1);
        if (entity == "amp") out += '&';
        else if (entity == "apos") out += '\'';
        else if (entity == "quot") out += '"';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else out += "&" + entity + ";";
        // Continues after the semicolon, so decoded text is not decoded again: "&amp;lt;" becomes
        // "&lt;", not "<". An unknown entity has been put back unchanged.
        i = semi;
    }
    return out;
}

// "2024-03-05T10:11:12.123Z" -> Unix seconds; -1 when malformed.
std::int64_t parseIsoTime(const std::string& s)
{
    std::tm tm{};
    // The six numbers must all be read; the fraction and the zone letter after them are ignored,
    // and the time is taken as UTC.
    if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec) != 6)
        return -1;
    // std::tm counts years from 1900 and months from zero, so 2024-03 is stored as 124 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&tm));
}

// Whether the file system holding `path` records access times (a mount
// with noatime does not).
bool mountRecordsAccessTimes(const std::string& path)
{
    std::ifstream in("/proc/self/mountinfo");
    std::string line, bestMount, bestOptions;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, devno, root, mountPoint, options;
        if (!(fields >> id >> parent >> devno >> root >> mountPoint >> options))
            continue;
        // A plain prefix is not enough: with a mount at "/home", the path "/home2/x" shares the
        // prefix, but its next character is "2" rather than a slash, so it is not covered. The
        // root mount covers everything and needs its own case, since its slash is already part of
        // the prefix.
        bool covers = mountPoint == "/" || path == mountPoint
                      || (path.size() > mountPoint.size() && path.compare(0, mountPoint.size(), mountPoint) == 0
                          && path[mountPoint.size()] == '/');
        // The longest covering mount point is the one that holds the path. On equal length the
        // later line wins, because a later mount on the same point hides the earlier one.
        if (covers && mountPoint.size() >= bestMount.size()) {
            bestMount = mountPoint;
            // The commas at both ends let an option be searched for as a whole word, even when it
            // is first or last in the list.
            bestOptions = "," + options + ",";
        }
    }
    return !bestMount.empty() && bestOptions.find(",noatime,") == std::string::npos;
}

// Gives the newest modification time among the folder and its direct subfolders, or -1 when the
// path is not a real folder. Going one level down matters because adding or removing an entry in a
// subfolder changes that subfolder's time, not its parent's. Symbolic links are not followed, and
// the times of plain files are not considered.
std::int64_t newestFolderTime(const std::string& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    std::int64_t newest = st.st_mtim.tv_sec;
    if (auto entries = listFolder(folder))
        for (const auto& name : *entries) {
            struct stat child {};
            if (::lstat((folder + "/" + name).c_str(), &child) == 0 && S_ISDIR(child.st_mode))
                newest = std::max<std::int64_t>(newest, child.st_mtim.tv_sec);
        }
    return newest;
}

} // namespace

AppInventory::AppInventory(Locations locations, platform::RegistryLocations registry, std::string ownBundleID,
                           std::string ownSupportFolder, Resolver resolvesInstalledApp)
    : locations_(std::move(locations)), registry_(std::move(registry)), ownBundleID_(std::move(ownBundleID)),
      ownSupportFolder_(std::move(ownSupportFolder)), resolvesInstalledApp_(std::move(resolvesInstalledApp))
{
    // Calling an empty std::function throws, so a missing resolver is replaced by one that answers
    // "not installed" to everything.
    if (!resolvesInstalledApp_)
        resolvesInstalledApp_ = [](const std::string&) { return false; };
    runningApps = &OwnerCheck::runningApps;
}

std::unique_ptr<AppInventory> AppInventory::makeDefault()
{
    return std::make_unique<AppInventory>(Locations::fromEnvironment(), platform::RegistryLocations::fromEnvironment(),
                                          platform::kApplicationId, platform::kOrganisation, &defaultResolver);
}

AppInventory::~AppInventory()
{
    // The worker uses this object's members, so it must have finished before they are destroyed.
    // When no thread was created there is nothing to join.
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

// pthreads takes a plain function with one pointer argument, so this is static and receives the
// object through that pointer. Setting the value is what makes the caller's future ready.
void* AppInventory::workerMain(void* self)
{
    auto* inventory = static_cast<AppInventory*>(self);
    inventory->workerResult_.set_value(inventory->run(inventory->workerProgress_));
    return nullptr;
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
    // A promise hands out its future only once and throws on a second request, which is why
    // repeated scans are turned away above.
    auto future = workerResult_.get_future();
    // Must be stored before the thread is created, since the worker reads it as soon as it starts.
    workerProgress_ = std::move(progress);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    if (pthread_create(&worker_, &attr, &AppInventory::workerMain, this) == 0) {
        workerStarted_ = true;
    } else {
        // No thread to be had: answer on this one rather than never.
        workerResult_.set_value(run(workerProgress_));
    }
    pthread_attr_destroy(&attr);
    return future;
}

AppInventory::Inventory AppInventory::run(const Progress& progress)
{
    Inventory result;
    std::vector<Candidate> found;
    // Two lists come back: the result gets the applications to show, while found receives every
    // candidate, including the NoDisplay ones that the later passes still need.
    result.apps = installedApps(progress, found);
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Read before the first cancel check, so a cancelled scan still tells whether some
        // application folder could not be listed.
        result.searchedEverywhere = unreadableApplicationRoots_ == 0;
    }
    if (isCancelled())
        return result;

    if (progress)
        progress({"Loading icons", 0, 0, 0});
    for (const auto& app : result.apps)
        if (!app.icon.empty())
            result.icons[app.bundlePath] = app.icon;
    if (isCancelled())
        return result;

    if (progress)
        progress({"Looking for leftovers", 0, 0, 0});
    // Each application is entered under every id form it has, because its data may be named after
    // one of them and not the others. An id missing here could make an installed application's
    // data look like a leftover.
    std::set<std::string> installedIDs;
    for (const auto& c : found) {
        installedIDs.insert(c.app.bundleID);
        installedIDs.insert(stripDesktop(c.app.desktopID));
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
    // The shown applications lack the NoDisplay ones, so these are described and added here;
    // otherwise their folders would count as claimed by nobody.
    std::vector<InstalledApp> claimants = result.apps;
    for (const auto& c : found)
        if (c.app.noDisplay)
            claimants.push_back(describe(c));
    result.unclaimed = unclaimedFolders(claimedNames(claimants));
    return result;
}

std::vector<AppInventory::Candidate> AppInventory::candidates(const platform::RegistryListing& listing) const
{
    std::vector<Candidate> out;
    for (const auto& app : listing.apps) {
        Candidate c;
        c.app = app;
        c.displayName = app.name.empty() ? stripDesktop(app.desktopID) : app.name;
        std::string program = baseName(app.executable);
        bool sandboxed = app.source == platform::AppSource::flatpak || app.source == platform::AppSource::snap;
        // The program name stays empty for sandboxed applications and generic launchers. Keeping
        // "python3" here would tie every script started through it to the same name, and with it
        // to the same support data and last use.
        if (!sandboxed && !program.empty() && !isGenericLauncher(program))
            c.executableName = program;
        c.containerKey = !app.flatpakID.empty() ? app.flatpakID : app.snapName;
        out.push_back(std::move(c));
    }
    return out;
}

// Takes the newest of several traces and turns it into whole days. Throughout, -1 stands for "no
// trace", so each source can be merged with max and a missing one changes nothing.
std::optional<int> AppInventory::lastUsedDays(const Candidate& candidate) const
{
    std::int64_t newest = -1;
    const auto& app = candidate.app;
    if (!app.flatpakID.empty())
        newest = std::max(newest, newestFolderTime(platform::joinPath(locations_.home, ".var/app/" + app.flatpakID)));
    if (!app.snapName.empty())
        newest = std::max(newest, newestFolderTime(platform::joinPath(locations_.home, "snap/" + app.snapName)));

    if (!recentUses_) {
        // The map is created before the file is read, so a missing or empty list leaves an empty
        // map and is not read again for the next application. The member is mutable because this
        // const method fills it.
        recentUses_.emplace();
        std::ifstream in(platform::joinPath(locations_.dataHome, "recently-used.xbel"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t at = 0;
        while ((at = text.find("<bookmark:application ", at)) != std::string::npos) {
            auto end = text.find('>', at);
            if (end == std::string::npos)
                break;
            std::string element = text.substr(at, end - at);
            // Moves on before the checks below, so an entry skipped for a bad time cannot be found
            // again and loop forever.
            at = end;
            std::int64_t when = parseIsoTime(xmlAttribute(element, "modified"));
            if (when < 0)
                continue;
            std::vector<std::string> keys{toLower(xmlAttribute(element, "name"))};
            std::string exec = xmlAttribute(element, "exec");
            if (!exec.empty() && exec.front() == '\'')
                exec.erase(0, 1);
            // The program is what precedes the first space, without its folder:
            // exec="'/usr/bin/gedit %u'" loses its opening quote above and becomes "gedit". Each
            // use is thus filed under both the recorded name and the program.
            keys.push_back(toLower(baseName(exec.substr(0, exec.find(' ')))));
            for (const auto& key : keys)
                if (!key.empty()) {
                    auto& slot = (*recentUses_)[key];
                    // A new slot starts at zero and times below zero were skipped, so max works
                    // for first and repeated uses alike.
                    slot = std::max(slot, when);
                }
        }
    }
    // The recorded name may be any form the application goes by, so each is tried, lower-cased
    // like the stored keys.
    for (const auto& key : {app.bundleID, stripDesktop(app.desktopID), candidate.executableName,
                            candidate.displayName, app.flatpakID, app.snapName}) {
        if (key.empty())
            continue;
        auto it = recentUses_->find(toLower(key));
        if (it != recentUses_->end())
            newest = std::max(newest, it->second);
    }

    // For a sandboxed or launcher-started application the executable is shared with others, so its
    // access time would say nothing about this one.
    bool ownProgram = app.source != platform::AppSource::flatpak && app.source != platform::AppSource::snap
                      && !candidate.executableName.empty();
    if (ownProgram) {
        char buf[PATH_MAX];
        // Links are resolved first, so that the mount checked is the one holding the program
        // itself and not the one holding the link.
        if (::realpath(app.executable.c_str(), buf) && mountRecordsAccessTimes(buf)) {
            struct stat st {};
            if (::stat(buf, &st) == 0)
                newest = std::max<std::int64_t>(newest, st.st_atim.tv_sec);
        }
    }
    if (newest < 0)
        return std::nullopt;
    return wholeDaysSince(newest, std::time(nullptr));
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
    // Either id may be the one that identifies this program, so a match on one is enough.
    app.isSelf = reg.bundleID == ownBundleID_ || stripDesktop(reg.desktopID) == ownBundleID_;
    app.source = platform::appSourceName(reg.source);
    app.desktopID = reg.desktopID;
    app.desktopFile = reg.desktopFile;
    app.executable = reg.executable;
    app.icon = reg.icon;
    app.noDisplay = reg.noDisplay;
    app.package = reg.package;
    app.programPackage = reg.programPackage;
    app.flatpakID = reg.flatpakID;
    app.snapName = reg.snapName;
    return app;
}

std::vector<InstalledApp> AppInventory::installedApps(const Progress& progress, std::vector<Candidate>& found)
{
    // Taken once, so that all applications are judged against the same set of running programs.
    auto running = runningApps ? runningApps() : std::vector<OwnerCheck::RunningApp>{};
    platform::RegistryListing listing =
        listApplications ? listApplications() : platform::listApplications(registry_);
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
    // Index and claim counts are built from the same shown candidates; an application with
    // NoDisplay set therefore does not make an item count as shared.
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
        // Several desktop entries can come from one package or bundle, and a shared key lets them
        // reuse one measurement. The program package is part of the key because its size is added
        // in. The "package:" prefix keeps these keys apart from bundle paths.
        std::string measureKey = reg.source == platform::AppSource::package ? "package:" + reg.package + ":" + reg.programPackage : reg.bundlePath;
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
                // The first report goes out at once and later ones at most every 250 ms. The
                // minimum time point marks "none yet" and is tested first, since subtracting it
                // from the current time would overflow.
                if (last != std::chrono::steady_clock::time_point::min() && now - last < std::chrono::milliseconds(250))
                    return;
                last = now;
                if (progress)
                    progress({c.displayName, i, n, bytes});
            };
            m = Trash::measureItem(reg.bundlePath, false, [this] { return isCancelled(); }, report);
            measured[measureKey] = m;
        }

        InstalledApp app = describe(c);
        app.bundleSize = m.bytes;
        app.bundleIdentity = m.identity;
        app.bundleUnreadable = m.unreadable;
        app.supportItems = supportItems(c, index, counts);
        app.lastUsedDays = lastUsedDays(c);
        // By any id the app is known by, or by a program stored at or
        // inside its bundle (AppImages and local builds are known by file).
        app.isRunning = OwnerCheck::isRunning(reg.bundleID, reg.bundlePath, running)
                        || OwnerCheck::isRunning(stripDesktop(reg.desktopID), "", running)
                        || OwnerCheck::isRunning(reg.snapName, "", running);
        apps.push_back(std::move(app));
        if (afterMeasuringApp)
            afterMeasuringApp(i);
    }
    // A stable sort keeps the listing order among applications that compare equal, so their order
    // does not vary between runs over the same listing.
    std::stable_sort(apps.begin(), apps.end(), &InstalledApp::largerFirst);
    return apps;
}

} // namespace corvalinth
