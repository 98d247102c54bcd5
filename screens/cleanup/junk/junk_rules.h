#pragma once

#include "cleanup/junk/dev_junk_scanner.h"
#include "model/reclaim/reclaimable.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The Developer Junk pane's rules: which blocks show under the tier filter,
// the texts of its headers, legend and rows, and what the ticks add up to.
namespace corvalinth::screens::cleanup::junk {

using TierFilter = std::optional<JunkTier>;

// A tier is shown when no filter is set or the filter is that tier.
bool isVisible(const TierFilter& filter, JunkTier tier);
// A click on a legend chip: the active chip clears the filter, another
// chip moves it straight to its own tier.
TierFilter toggledFilter(const TierFilter& filter, JunkTier chip);

// Section and checkbox name of a tier: "Safe", "Rebuilds", "Review".
std::string tierName(JunkTier tier);
// The theme colour of a tier: "safe", "warning", "danger".
std::string tierColor(JunkTier tier);

// One chip of the legend: its tier, title, subtitle and bytes.
struct LegendChip {
    JunkTier tier;
    std::string title;
    std::string subtitle;
    std::int64_t bytes = 0;
};
// The three chips from the "caches" source of the reclaimable summary; no
// chips without that source.
std::vector<LegendChip> legendChips(const model::ReclaimSource* caches);
// "Show only Rebuildable" for a chip that is not active; "Show every tier"
// for the active one.
std::string chipHelp(JunkTier tier, bool active);

// The icon and its tint for a finding's tool; exact names only.
struct ToolStyle {
    std::string symbol;
    std::string tint; // a theme colour name
    bool operator==(const ToolStyle&) const = default;
};
ToolStyle toolStyle(const std::string& tool);

// The findings grouped by the tier they are counted under (a safe cache
// holding a licence-like file is one to review), safe, caution, review,
// each in the order the results hold them; a tier without findings is left
// out.
std::vector<std::pair<JunkTier, std::vector<JunkFinding>>> tierGroups(const std::vector<JunkFinding>& findings);

std::int64_t idleNodeModulesBytes(const DevJunkScanner::Results& junk);
std::int64_t otherNodeModulesBytes(const DevJunkScanner::Results& junk);
std::int64_t removableCandidateBytes(const DevJunkScanner::Results& junk);
// A card's total: what moving every item of the list that can be moved
// would free.
template <class List>
std::int64_t summedSize(const List& items)
{
    std::int64_t total = 0;
    for (const auto& i : items)
        if (wouldMove(i))
            total += i.freeable();
    return total;
}
// The total of a card of items offered for review only: what they hold.
template <class List>
std::int64_t heldSize(const List& items)
{
    std::int64_t total = 0;
    for (const auto& i : items)
        total += i.size;
    return total;
}

// The detail lines of the cards.
std::string tierDetail(JunkTier tier, const DevJunkScanner::Results& junk);
std::string nodeModulesDetail(const DevJunkScanner::Results& junk);
std::string candidatesDetail(const DevJunkScanner::Results& junk);
inline const char* const kReviewCardDetail = "measured, not classified \u00b7 nothing offered for removal";

// An age shown in the accent colour: known and at least 90 days.
bool ageIsAccent(std::optional<int> daysSinceTouched);

// Whether a row's checkbox shows: the item would really move.
bool isTickable(const JunkFinding& finding);
bool isTickable(const NodeModulesFinding& folder);
// Why a row has no checkbox, shown on the row; empty for a tickable row.
std::string whyNotTickable(const JunkFinding& finding);
std::string whyNotTickable(const NodeModulesFinding& folder);
inline const char* const kNotTickableFallback = "Corvalinth cannot move this, so it cannot be ticked.";

// The row's note on files it shares through hard links with a folder
// outside it ("shares its files with another folder, so moving it frees
// nothing"); none when it shares none.
std::optional<std::string> sharedFilesNote(std::int64_t size, std::int64_t linkedOutside);

// Accessible names of the checkboxes.
std::string findingCheckName(const JunkFinding& finding);
std::string nodeModulesCheckName(const NodeModulesFinding& folder);

// Ticked removable findings and candidates plus ticked node_modules folders
// that are among the results.
int selectedCount(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk,
                  const std::set<std::string>& selectedNodeModules);
// "3 licence-like files inside" over the ticked removable findings and
// candidates; none when they hold none.
std::optional<std::string> licenceNote(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk);

// Every result list is empty.
bool nothingFound(const DevJunkScanner::Results& junk);
std::string nothingFoundMessage(bool searchedByConvention);

// What stands in the node_modules slot under the filter.
enum class NodeModulesBlock { none, card, incompleteNotice };
NodeModulesBlock nodeModulesBlock(const TierFilter& filter, const DevJunkScanner::Results& junk);
inline const char* const kIncompleteSearchNotice =
    "The node_modules search stopped at its safety limit, so this result does not cover every folder.";

// "of 4.2 GB you can tick".
std::string totalLine(std::int64_t totalBytes);
// "Move 4.2 GB to the Trash?"
std::string confirmTitle(std::int64_t selectedBytes);
inline const char* const kConfirmMessage =
    "Everything goes to the Trash, so you can put it back. Space isn't actually freed until you empty the Trash.";

// The idle state's texts, naming the tools found on this system.
inline const char* const kIdleTitle = "Clear what your tools rebuild";
inline const char* const kIdleMessage =
    "Finds Gradle, npm, Yarn, Cargo, Go and pip caches, Android emulators and forgotten node_modules, and says "
    "what each one costs to remove.";

} // namespace corvalinth::screens::cleanup::junk
