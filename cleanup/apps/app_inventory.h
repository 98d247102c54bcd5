#pragma once

#include "cleanup/apps/app_records.h"
#include "platform/application_registry.h"
#include "platform/program_folder.h"
#include "storage/trash/owner_check.h"

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <pthread.h>
#include <vector>

// The engine behind the apps-and-leftovers screen: the installed
// applications of the desktop with the data each keeps in the user's XDG
// folders, leftovers of applications that are gone, and large folders no
// installed application claims. One object serves one scan.
namespace corvalinth {

class AppInventory {
public:
    // The result of one scan.
    struct Inventory {
        bool searchedEverywhere = true; // every application folder could be listed
        std::vector<InstalledApp> apps; // largest total first
        std::vector<Leftover> leftovers;
        std::vector<Leftover> unclaimed;
        std::map<std::string, std::string> icons; // desktop id -> icon name
    };

    // The user's folders the inventory reads.
    struct Locations {
        std::string home;
        std::string dataHome;
        std::string configHome;
        std::string cacheHome;
        std::string stateHome;
        static Locations fromEnvironment();
        // The home folder given, with the XDG defaults under it.
        static Locations forHome(const std::string& home);
    };

    // One place support data is kept. Entries of a keyed row are matched to
    // applications by identifier (and, where `alsoByName`, by name); an
    // exact row only by the container key itself (Flatpak id, snap name).
    struct SupportLocation {
        std::string path;
        std::string category;
        bool keyedByBundleID = true;
        bool alsoByName = false;
        bool exact = false;
        bool snapNames = false; // entries are snap names (the ~/snap row)
    };

    // What an application is known by when the support data is read.
    struct Candidate {
        platform::RegisteredApp app;
        std::string displayName;
        std::string executableName; // empty when the program is a generic launcher
        std::string windowClass;    // StartupWMClass; empty when none (or sandboxed)
        std::string containerKey;   // Flatpak id or snap name; empty otherwise
        // A shortcut: the entry hands its program a document, a folder or
        // a link (RegisteredApp::shortcutTo), or starts another installed
        // app's program (app_launchers.h). It claims no support data at all.
        bool isShortcut = false;
    };

    // Indexes of one reading of every location. Names (display name,
    // window class, program) match exactly; a folder that only matches a
    // program name ignoring ASCII case (~/.config/Slack for "slack") is
    // kept under the lower-cased program name.
    struct SupportIndex {
        std::map<std::string, std::vector<SupportItem>> byBundleID;
        std::map<std::string, std::vector<SupportItem>> byName;
        std::map<std::string, std::vector<SupportItem>> byProgram;
        std::map<std::string, std::vector<SupportItem>> byContainer;
    };

    using Progress = std::function<void(const AppScanProgress&)>;
    using Resolver = std::function<bool(const std::string&)>;

    AppInventory(Locations locations, platform::RegistryLocations registry, std::string ownBundleID,
                 std::string ownSupportFolder, Resolver resolvesInstalledApp);
    // As the model builds it: this user's folders, this program's folder,
    // the application id the release is configured with (empty: the
    // built-in one) and the cached resolver over the user's registry.
    static std::unique_ptr<AppInventory> makeDefault(const std::string& ownBundleID = {});
    // Answers "is this installed?" from one listing of the desktop entries
    // in `where`, made at the first question (the other places an app can
    // be installed are still looked up per question).
    static Resolver cachedResolver(platform::RegistryLocations where);
    // Waits for a running scan after asking it to stop.
    ~AppInventory();
    AppInventory(const AppInventory&) = delete;
    AppInventory& operator=(const AppInventory&) = delete;

    // Whether anything with this id is installed anywhere the desktop knows
    // (lists the desktop entries anew on every question).
    static bool defaultResolver(const std::string& bundleID);

    // Where running applications come from: the user's processes in /proc
    // unless replaced before scanning.
    std::function<std::vector<OwnerCheck::RunningApp>()> runningApps;
    // Test hook: the application listing (default: the desktop registry).
    std::function<platform::RegistryListing()> listApplications;
    // Test hook: called after each application is measured, with its index.
    std::function<void(int)> afterMeasuringApp;

    // Starts the scan on a thread of its own (1 MiB stack) and hands back
    // its one result. Progress is reported on that thread. One object runs
    // one scan: a second call answers at once with an empty inventory whose
    // searchedEverywhere is false.
    std::future<Inventory> scan(Progress progress);
    // The scan body, on the caller's thread.
    Inventory run(const Progress& progress);

    void cancel();
    bool isCancelled() const;

    // ---- Identifier matching (pure) ---------------------------------------
    struct Match {
        std::string bundleID;
        long score = 0;
    };
    static std::string normalizedFolderName(const std::string& name);
    static std::optional<Match> bestBundleID(const std::string& name, const std::set<std::string>& among);
    static std::optional<std::string> matchingBundleID(const std::string& entryName,
                                                       const std::set<std::string>& among);
    // This desktop's own components (freedesktop, GNOME Shell and settings,
    // KDE Plasma), whose data is never anyone's leftover.
    static bool isDesktopComponentName(const std::string& name);
    static bool looksLikeBundleID(const std::string& name);
    static bool looksLikeSnapName(const std::string& name);
    // The name without its last extension ("a.b.c" -> "a.b"; "abc" stays).
    static std::string deletingPathExtension(const std::string& name);

    // ---- Support data -----------------------------------------------------
    std::vector<SupportLocation> supportLocations() const;
    SupportIndex supportIndex(const std::vector<Candidate>& candidates, const Progress& progress);
    std::vector<SupportItem> supportItems(const Candidate& candidate, const SupportIndex& index,
                                          const std::map<std::string, int>& claimCounts) const;
    static std::vector<SupportItem> markShared(std::vector<SupportItem> items, const std::string& key,
                                               const std::map<std::string, int>& claimCounts);
    // Claim counts of a set of candidates (by identifier, display name,
    // window class, program name exactly and ignoring case, and container
    // key).
    static std::map<std::string, int> claimCounts(const std::vector<Candidate>& candidates);
    std::optional<std::pair<JunkTier, std::string>> catalogueVerdict(const std::string& path,
                                                                     const std::vector<std::string>& licences) const;

    // ---- Leftovers and unclaimed folders -----------------------------------
    // installedIDs: every bundle id, desktop id (without ".desktop"), Flatpak id
    // and snap name of the installed applications.
    std::vector<Leftover> leftovers(const std::set<std::string>& installedIDs);
    // Every name an app is known by, lower-cased: name, window class, file
    // name of its bundle, id parts, program, desktop id, packages, Flatpak id
    // and snap name, each also without a trailing version number ("anki2").
    static std::set<std::string> claimedNames(const std::vector<InstalledApp>& apps);
    // Large folders no claimed name matches (a folder's name is also tried
    // without a trailing version number); the user's stores never, by name
    // or by what they hold, nor a folder that cannot be read whole.
    std::vector<Leftover> unclaimedFolders(const std::set<std::string>& claimedNames);
    // The path is a catalogue location, lies inside one or holds one.
    bool isInsideCatalogueLocation(const std::string& path) const;
    // The folder is an installed program's own folder, lies in one or holds
    // one (platform::ProgramPlaces, as Duplicates and Developer Junk read
    // them). Read once per scan.
    bool holdsProgramsOwnFolder(const std::string& folder);
    static const std::set<std::string>& unclaimedSkipNames();

    // ---- Applications -----------------------------------------------------
    std::vector<Candidate> candidates(const platform::RegistryListing& listing) const;
    // Clears the window class of each candidate whose program gives it no
    // name of its own when another app is known by that name.
    static void dropBorrowedWindowClasses(const std::vector<platform::RegisteredApp>& apps,
                                          std::vector<Candidate>& candidates);
    // Days since last use (none: no record).
    std::optional<int> lastUsedDays(const Candidate& candidate) const;

    const Locations& locations() const { return locations_; }

private:
    Locations locations_;
    platform::RegistryLocations registry_;
    std::string ownBundleID_;
    std::string ownSupportFolder_;
    Resolver resolvesInstalledApp_;
    mutable std::mutex lock_;
    bool cancelled_ = false;
    int unreadableApplicationRoots_ = 0;
    pthread_t worker_{};
    bool workerStarted_ = false;
    bool scanRequested_ = false;
    Progress workerProgress_;
    std::promise<Inventory> workerResult_;
    std::optional<platform::ProgramPlaces> programPlaces_;
    // recently-used.xbel: lower-case application name -> newest use.
    mutable std::optional<std::map<std::string, std::int64_t>> recentUses_;

    std::vector<InstalledApp> installedApps(const Progress& progress, std::vector<Candidate>& found);
    InstalledApp describe(const Candidate& candidate) const; // everything but the measured values
    // Nothing when the item holds one of the user's stores or an installed
    // program's own folder.
    std::optional<SupportItem> measureSupportItem(const std::string& path, const std::string& category,
                                                  bool collectLicences);
};

} // namespace corvalinth
