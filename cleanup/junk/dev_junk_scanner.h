#pragma once

#include "cleanup/junk/junk_catalogue.h"
#include "cleanup/junk/junk_finding.h"
#include "platform/program_folder.h"

#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace corvalinth {

// The developer-cache finder: measures every catalogue location, searches
// the home folder for forgotten node_modules folders and, when deep, adds
// caches from standard locations and large folders for review. Made for one
// scan; it never writes anything.
class DevJunkScanner {
public:
    using Progress = std::function<void(const std::string&)>;

    // What one scan found.
    struct Results {
        std::vector<JunkFinding> findings;           // catalogue rows that hold bytes, largest first
        std::vector<NodeModulesFinding> nodeModules; // larger than 10,000,000 bytes, largest first
        bool nodeModulesSearchWasComplete = true;
        std::vector<JunkFinding> candidates;      // deep: discovered caches of at least 50,000,000 bytes
        std::vector<JunkFinding> reviewItems;     // deep: large folders for review, largest first
        bool searchedByConvention = false;        // the deep part ran to its end, not cancelled
        std::vector<std::string> unreadableRoots; // deep: locations discovery could not list

        // Safe findings without licence-looking files: ticked in advance
        // when the user allows it.
        std::set<std::string> preselectedIDs() const;
        // What is ticked in advance (isPreselected: the ids above plus idle
        // node_modules), counted by what moving each frees.
        std::int64_t preselectedBytes() const;
        // What moving the findings, node_modules and candidates that can be
        // moved frees; review items never count.
        std::int64_t totalBytes() const;
    };

    static constexpr int kDefaultEntryBudget = 50'000;
    static constexpr std::int64_t kNodeModulesMinimum = 10'000'000; // kept when larger
    static constexpr std::int64_t kCandidateMinimum = 50'000'000;   // kept when at least
    static constexpr std::int64_t kReviewMinimum = 500'000'000;     // kept when at least
    static constexpr std::int64_t kOldDownloadAge = 7'776'000;      // 90 days, in seconds
    static constexpr int kProjectActivityLimit = 600;

    DevJunkScanner(std::string home, int nodeModulesEntryBudget = kDefaultEntryBudget);
    ~DevJunkScanner(); // cancels and waits for a scan still running
    DevJunkScanner(const DevJunkScanner&) = delete;
    DevJunkScanner& operator=(const DevJunkScanner&) = delete;

    const std::string& home() const { return home_; }
    int nodeModulesEntryBudget() const { return entryBudget_; }

    // Asks the running scan to stop; it still hands back one result.
    void cancel();
    bool isCancelled() const;

    // Runs the scan on a thread of its own (1 MiB stack) and hands the
    // result back once through the future. At most one scan per object.
    std::future<Results> scan(bool deep, Progress progress);
    // The scan body, on the calling thread.
    Results run(bool deep, const Progress& progress);

    // ---- Parts of the scan (public so they can be exercised alone) --------

    // The node_modules search: the folders found (largest first) and whether
    // the search saw everything within reach.
    std::pair<std::vector<NodeModulesFinding>, bool> findNodeModules(const Progress& progress);
    // Newest change time in a project (node_modules left out) and whether
    // the check saw everything it looked for, from at most `limit` entries.
    std::pair<std::int64_t, bool> projectActivity(const std::string& project, int limit) const;

    // Review steps; each gives items of at least `minimum` bytes.
    std::vector<JunkFinding> deviceBackups(std::int64_t minimum);
    std::vector<JunkFinding> largeUnidentifiedFolders(std::int64_t minimum,
                                                      const std::vector<std::string>& catalogueLocations);
    std::vector<JunkFinding> oldDownloads(std::int64_t minimum);
    std::vector<JunkFinding> oldDownloadsAt(std::int64_t minimum, std::int64_t now);

    // The Downloads folder the old-downloads step looks at: the XDG download
    // folder (else home/Downloads); empty when it is the home folder itself.
    std::string downloadsFolder() const;
    // Names directly in the home folder that the large-folder step never
    // reports: the usual home and dot folders plus the XDG user folders
    // that lie directly in the home folder.
    std::set<std::string> standardHomeFolders() const;

    // ---- Shared rules ----------------------------------------------------

    static const std::unordered_set<std::string>& skippedFolderNames();
    static const std::unordered_set<std::string>& skippedHomeFolderNames();

    // Whole days from a Unix time to now; none for a time of 0 or less, 0
    // for a time in the future.
    static std::optional<int> daysSince(std::int64_t time);
    static std::optional<int> daysSince(std::int64_t time, std::int64_t now);

    // Whether an application with this id is installed (desktop entry,
    // Flatpak or Snap id, or D-Bus service).
    static bool isInstalled(const std::string& bundleID);

    // Size thresholds of the three kinds of result.
    static bool keepsNodeModules(std::int64_t bytes) { return bytes > kNodeModulesMinimum; }
    static bool keepsCandidate(std::int64_t bytes) { return bytes >= kCandidateMinimum; }
    static bool keepsReviewItem(std::int64_t bytes, std::int64_t minimum) { return bytes >= minimum; }
    // An owner id that names a system application of the other platform.
    static bool isAppleIdentifier(const std::string& owner);

    // The sentence shown beside a finding whose route passes through a link.
    static const char* const kLinkOnRouteReason;

    // Installed programs' own folders (from the desktop entries, read once
    // per scan) and Wine prefixes: nothing in them is offered.
    const platform::ProgramPlaces& programFolders();

private:
    std::function<bool()> cancelTest() const;

    std::string home_;
    int entryBudget_;
    std::optional<platform::ProgramPlaces> programFolders_;
    mutable std::mutex lock_;
    bool cancelled_ = false;
    pthread_t thread_{};
    bool threadStarted_ = false;
};

} // namespace corvalinth
