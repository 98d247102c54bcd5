#include "cleanup/junk/dev_junk_scanner.h"

#include "cleanup/junk/cache_discovery.h"
#include "cleanup/junk/junk_folder_reading.h"
#include "cleanup/junk/junk_move_limits.h"
#include "cleanup/junk/junk_owner_aliases.h"
#include "platform/application_registry.h"
#include "platform/ascii_text.h"
#include "platform/worker_thread.h"
#include "platform/xdg_paths.h"
#include "storage/trash/owner_check.h"
#include "storage/trash/trash.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <tuple>
#include <sys/stat.h>

namespace corvalinth {

const char* const DevJunkScanner::kLinkOnRouteReason =
    "The route to this passes through a symbolic link, so Corvalinth cannot tell what it would actually move.";

namespace {

const char* const kNoOwnerReason = "No installed application is known to own this, so it is offered for review only.";
const char* const kSystemOwnerReason = "This belongs to the system, so it is offered for review only.";
const char* const kNoIdentityReason =
    "This changed while it was being measured, so Corvalinth cannot be sure what it would move. Measure again.";
const char* const kOwnerNotInstalledReason =
    "The application it seems to belong to is not installed, so nothing would rebuild it. Offered for review only.";

std::int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

template <typename T>
void sortLargestFirst(std::vector<T>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.size > b.size; });
}

} // namespace

DevJunkScanner::DevJunkScanner(std::string home, int nodeModulesEntryBudget)
    : home_(std::move(home)), entryBudget_(nodeModulesEntryBudget)
{
}

DevJunkScanner::~DevJunkScanner()
{
    if (threadStarted_) {
        cancel();
        pthread_join(thread_, nullptr);
    }
}

void DevJunkScanner::cancel()
{
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = true;
}

bool DevJunkScanner::isCancelled() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return cancelled_;
}

std::function<bool()> DevJunkScanner::cancelTest() const
{
    return [this] { return isCancelled(); };
}

const platform::ProgramPlaces& DevJunkScanner::programFolders()
{
    if (!programFolders_) {
        // The desktop entries of the home being searched, whatever HOME says.
        auto where = platform::RegistryLocations::fromEnvironment();
        where.home = home_;
        where.dataHome = xdgBaseFolder(JunkBase::data, home_);
        if (!where.flatpakInstallations.empty())
            where.flatpakInstallations[0] = platform::joinPath(where.dataHome, "flatpak");
        programFolders_ = platform::ProgramPlaces::ofInstalledApps(where, home_);
    }
    return *programFolders_;
}

// ---- Results ---------------------------------------------------------------

std::set<std::string> DevJunkScanner::Results::preselectedIDs() const
{
    std::set<std::string> ids;
    for (const auto& f : findings)
        if (isPreselected(f))
            ids.insert(f.id);
    return ids;
}

// Exactly what is ticked in advance, counted by what moving it frees: a
// safe cache holding a licence-like file is one to review and is never
// ticked, so it is not counted either.
std::int64_t DevJunkScanner::Results::preselectedBytes() const
{
    std::int64_t total = 0;
    for (const auto& f : findings)
        if (isPreselected(f))
            total += f.freeable();
    for (const auto& n : nodeModules)
        if (isPreselected(n))
            total += n.freeable();
    return total;
}

// Only what could really be moved counts: a finding behind a link on its
// route, or one that changed while it was measured, is shown but never
// part of a total the user is promised.
std::int64_t DevJunkScanner::Results::totalBytes() const
{
    std::int64_t total = 0;
    for (const auto* list : {&findings, &candidates})
        for (const auto& f : *list)
            if (wouldMove(f))
                total += f.freeable();
    for (const auto& n : nodeModules)
        if (wouldMove(n))
            total += n.freeable();
    return total;
}

// ---- Shared rules ----------------------------------------------------------

std::optional<int> DevJunkScanner::daysSince(std::int64_t time)
{
    return daysSince(time, nowSeconds());
}

std::optional<int> DevJunkScanner::daysSince(std::int64_t time, std::int64_t now)
{
    if (time <= 0)
        return std::nullopt;
    const double days = std::trunc(static_cast<double>(now - time) / 86'400.0);
    return days < 1 ? 0 : static_cast<int>(days);
}

bool DevJunkScanner::isInstalled(const std::string& bundleID)
{
    // The id itself, and for a known owner the ids it has on this system.
    for (const auto& id : ownerIdentities(bundleID))
        if (platform::isApplicationInstalled(id))
            return true;
    return false;
}

bool DevJunkScanner::isAppleIdentifier(const std::string& owner)
{
    const std::string lower = platform::asciiLowered(owner);
    return lower == "com.apple" || lower.rfind("com.apple.", 0) == 0 || lower.find(".com.apple.") != std::string::npos;
}

// ---- The scan --------------------------------------------------------------

std::future<DevJunkScanner::Results> DevJunkScanner::scan(bool deep, Progress progress)
{
    auto promise = std::make_shared<std::promise<Results>>();
    auto future = promise->get_future();
    if (threadStarted_) {
        // One scan per object: a second request gets the empty result.
        promise->set_value(Results{});
        return future;
    }
    auto work = [this, deep, progress = std::move(progress), promise] { promise->set_value(run(deep, progress)); };
    if (platform::startWorkerThread(work, &thread_))
        threadStarted_ = true;
    else
        work(); // No thread to be had: run here rather than never answering.
    return future;
}

DevJunkScanner::Results DevJunkScanner::run(bool deep, const Progress& progress)
{
    Results results;
    auto say = [&](const std::string& text) {
        if (progress)
            progress(text);
    };

    // 1. Every catalogue row, in catalogue order.
    for (const auto& row : JunkEntry::catalogue()) {
        if (isCancelled())
            return results;
        say(row.title);
        const std::string location = row.location(home_);
        auto st = junkfs::statNoFollow(location);
        if (!st)
            continue;
        if (programFolders().holds(location))
            continue;
        const bool safe = row.tier == JunkTier::safe;
        auto m = Trash::measureItem(location, safe, cancelTest(), {});
        if (m.cancelled)
            return results;
        if (m.bytes <= 0)
            continue;
        JunkFinding f;
        f.id = row.id;
        f.title = row.title;
        f.path = location;
        f.tier = row.tier;
        f.consequence = row.consequence;
        f.tool = row.tool;
        f.size = m.bytes;
        f.evidence = JunkEvidence::known;
        f.owners = row.owners;
        f.identity = m.identity;
        f.removable = true;
        f.daysSinceTouched = daysSince(junkfs::modifiedSeconds(*st));
        f.licences = std::move(m.licences);
        f.unreadable = m.unreadable;
        f.linkedOutside = m.linkedOutside;
        f.otherOwner = m.otherOwner;
        f.root = row.root(home_);
        // A location reached through a link (a linked ~/.gradle, say) is
        // not the folder it appears to be; it is shown but never ticked.
        if (OwnerCheck::routePassesThroughLink(location, f.root)) {
            f.removable = false;
            f.notRemovableReason = kLinkOnRouteReason;
        } else if (!f.identity) {
            // Removal re-checks the folder against its identity; without one
            // there is nothing to check against.
            f.removable = false;
            f.notRemovableReason = kNoIdentityReason;
        } else if (auto hold = junkHoldReason(location, m)) {
            f.removable = false;
            f.notRemovableReason = std::move(*hold);
        }
        results.findings.push_back(std::move(f));
    }
    sortLargestFirst(results.findings);

    // 2. node_modules folders of projects.
    std::tie(results.nodeModules, results.nodeModulesSearchWasComplete) = findNodeModules(progress);

    if (!deep)
        return results;

    // 3. Discovered caches.
    bool deepRan = false;
    std::unique_ptr<CacheDiscovery::Coverage> coverage;
    if (!isCancelled()) {
        deepRan = true;
        const auto locations = catalogueLocations(home_);
        coverage = std::make_unique<CacheDiscovery::Coverage>();
        auto found = CacheDiscovery::discover(home_, locations, coverage.get(), progress, cancelTest());
        for (auto& c : found) {
            if (!keepsCandidate(c.size) || programFolders().holds(c.path))
                continue;
            JunkFinding f;
            f.id = "discovered:" + c.path;
            f.title = c.name;
            f.path = c.path;
            f.tier = JunkTier::review;
            f.consequence = c.reason;
            f.size = c.size;
            f.evidence = JunkEvidence::conventional;
            if (c.owner)
                f.owners = {*c.owner};
            f.identity = c.identity;
            f.daysSinceTouched = c.daysSinceTouched;
            f.unreadable = c.unreadable;
            f.root = c.root;
            f.linkedOutside = c.linkedOutside;
            f.otherOwner = c.otherOwner;
            if (!c.identity) {
                f.notRemovableReason = kNoIdentityReason;
            } else if (!c.holdReason.empty()) {
                f.notRemovableReason = c.holdReason;
            } else if (!c.owner) {
                f.notRemovableReason = kNoOwnerReason;
            } else if (isAppleIdentifier(*c.owner)) {
                f.notRemovableReason = kSystemOwnerReason;
            } else if (!isInstalled(*c.owner)) {
                f.notRemovableReason = kOwnerNotInstalledReason;
            } else {
                f.removable = true;
            }
            results.candidates.push_back(std::move(f));
        }

        // 4. Large things for review.
        if (!isCancelled()) {
            std::vector<JunkFinding> items;
            say("device backups");
            for (auto& i : deviceBackups(kReviewMinimum))
                items.push_back(std::move(i));
            say("large folders");
            for (auto& i : largeUnidentifiedFolders(kReviewMinimum, locations))
                items.push_back(std::move(i));
            say("Downloads");
            for (auto& i : oldDownloads(kReviewMinimum))
                items.push_back(std::move(i));
            sortLargestFirst(items);
            results.reviewItems = std::move(items);
        }
    }

    results.searchedByConvention = deepRan && !isCancelled();
    if (coverage)
        results.unreadableRoots = coverage->copyRoots();
    return results;
}

} // namespace corvalinth
