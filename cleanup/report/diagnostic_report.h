#pragma once

#include "cleanup/report/release_info.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The plain-text diagnostic report: for the home folder, everything the
// developer-junk screen and the apps-and-leftovers screen would offer, show
// or tick, so a user can send it when something looks wrong. It measures from
// scratch, changes nothing on disk and sends nothing anywhere.
//
// The report is a formatter over plain records. Each finder's results are
// turned into the records below by one function in
// diagnostic_report_sources.cpp (collectDeveloperJunk, collectApps), so the
// layout can be tested on its own.
namespace corvalinth {

struct DiagnosticReport {
    DiagnosticReport() = delete; // groups operations only

    // Tiers are JunkTier's raw values: 0 safe, 1 caution (rebuilds), 2 review.
    // Sizes are allocated bytes.

    struct Header {
        std::string appVersion; // ReleaseInfo::shortVersion()
        std::string system;     // platform::osVersionString()
        std::string processor;  // platform::processorName()
        std::string language;   // "?" when none
        std::string region;     // "?" when none
    };

    struct KnownLocation { // a JunkFinding of DevJunkScanner::Results::findings
        std::string id;
        std::string title;
        std::string path;
        int tier = 0;
        std::int64_t size = 0;
        bool removable = true;
        bool hasLicences = false; // the finding's licences list is not empty
    };
    struct NodeModules { // a NodeModulesFinding
        std::string path;
        std::int64_t size = 0;
        std::string detailText; // NodeModulesFinding::detailText
        bool projectActivityComplete = false;
        std::int64_t daysSinceTouched = 0;
        std::int64_t projectDaysSinceTouched = 0;
    };
    struct Candidate { // a discovered cache (a JunkFinding of `candidates`)
        std::string path;
        std::int64_t size = 0;
        bool removable = true;
        std::vector<std::string> owners;
    };
    struct ReviewItem { // a JunkFinding of `reviewItems`
        std::string path;
        std::int64_t size = 0;
        std::string title;
    };
    // DevJunkScanner::Results as the report reads them. The defaults are the
    // results of a scan that found nothing.
    struct DeveloperJunk {
        std::vector<KnownLocation> findings;
        std::set<std::string> preselectedIDs;
        std::vector<NodeModules> nodeModules;
        bool nodeModulesSearchWasComplete = true;
        std::vector<Candidate> candidates;
        std::vector<ReviewItem> reviewItems;
        std::size_t unreadableRoots = 0;
    };

    struct SupportItem {
        std::string category;
        std::string path;
        int tier = 0;
        std::int64_t size = 0;
        std::int64_t unreadable = 0;
        int claimants = 1;
    };
    struct App { // an InstalledApp
        std::string name;
        std::string bundleID;
        bool isSystemApp = false;
        bool isSelf = false;
        std::int64_t bundleUnreadable = 0;
        std::vector<SupportItem> supportItems;
    };
    struct Leftover {
        std::string path;
        std::int64_t size = 0;
        std::string category;
        int tier = 2;        // SupportItem::tierAndConsequence(category, licences)
        std::string ageText; // Leftover::ageText
    };
    // AppInventory::Inventory as the report reads it; the defaults are an
    // inventory that found nothing.
    struct Apps {
        bool searchedEverywhere = true;
        std::vector<App> apps;
        std::vector<Leftover> leftovers;
        std::vector<Leftover> unclaimed;
    };

    // The column rules.
    static std::string tierLabel(int tier);               // 8 characters
    static std::string sizeField(std::int64_t bytes);     // 9 characters
    static std::string byteCountText(std::int64_t bytes); // file-style decimal size
    static std::string homeRelative(const std::string& path, const std::string& home);

    // The pieces of the report, in order.
    static std::vector<std::string> headerLines(const Header& header);
    static void appendDeveloperJunk(std::vector<std::string>& lines, const DeveloperJunk& junk,
                                    const std::string& home);
    static void appendApps(std::vector<std::string>& lines, const Apps& apps, const std::string& home);
    static void appendClosing(std::vector<std::string>& lines);
    // Lines joined with "\n", with a final "\n".
    static std::string joined(const std::vector<std::string>& lines);

    // The sources (diagnostic_report_sources.cpp).
    // The header for this machine and user, with the given app version.
    static Header systemHeader(const std::string& appVersion);
    // Runs a deep developer-cache scan of `home` and returns what it found.
    static DeveloperJunk collectDeveloperJunk(const std::string& home);
    // Runs an application inventory; `applicationDirectories` are the data
    // folders whose "applications" folders list the installed applications
    // (the user's own first), `ownBundleID` is this program's application id.
    static Apps collectApps(const std::string& home, const std::vector<std::string>& applicationDirectories,
                            const std::string& ownBundleID);
    // The folders the inventory searches when none are given: the XDG data
    // home, then the XDG data folders.
    static std::vector<std::string> defaultApplicationDirectories();

    // The whole report for `home`. Blocks while the finders run, one after
    // the other.
    static std::vector<std::string> lines(const std::string& home,
                                          const std::optional<std::vector<std::string>>& applicationDirectories,
                                          const Header& header, const std::string& ownBundleID);
    // The release values (version, application id) come from `release`,
    // which the build settles.
    // The report for the home folder, built on a thread of its own (1 MiB
    // stack); `done` is called exactly once, on that thread, with the text.
    static void text(const ReleaseInfo& release, std::function<void(std::string)> done);
    static std::string textForHome(const ReleaseInfo& release);
    // Writes the report for the home folder to standard output, the same
    // bytes as text(). False only when standard output could not take it
    // (a full disk, for example).
    static bool printForCommandLine(const ReleaseInfo& release);
};

} // namespace corvalinth
