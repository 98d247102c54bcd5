/*
 * Rules for wording, colour, grouping and counting of the cache results, as functions that keep no
 * changing state between calls. The screen state passes in the current results, filter and
 * selection, while the rows model asks about single rows. Ticking, the selected count and the byte
 * sums quoted in card details all rest on wouldMove, so an item that cannot be moved drops out of
 * each of them. Grouping and spoken tier names both rest on model::placedTier.
 */
#include "screens/cleanup/junk/junk_rules.h"

#include "screens/cleanup/common/cleanup_text.h"
#include "storage/format/counted_noun.h"
#include "storage/trash/owner_check.h"

#include <array>

namespace corvalinth::screens::cleanup::junk {

using common::sizeText;

bool isVisible(const TierFilter& filter, JunkTier tier)
{
    // An empty filter lets every tier through.
    return !filter || *filter == tier;
}

TierFilter toggledFilter(const TierFilter& filter, JunkTier chip)
{
    // Choosing the active chip again clears the filter: caution on caution gives none, while
    // review on caution gives review.
    if (filter && *filter == chip)
        return std::nullopt;
    return chip;
}

std::string tierName(JunkTier tier)
{
    switch (tier) {
    case JunkTier::safe: return "Safe";
    case JunkTier::caution: return "Rebuilds";
    case JunkTier::review: return "Review";
    }
    // Reached only by a value outside the enumerators, which then gets the most careful label;
    // tierColor falls back to the matching colour.
    return "Review";
}

std::string tierColor(JunkTier tier)
{
    switch (tier) {
    case JunkTier::safe: return "safe";
    case JunkTier::caution: return "warning";
    case JunkTier::review: return "danger";
    }
    return "danger";
}

std::vector<LegendChip> legendChips(const model::ReclaimSource* caches)
{
    if (!caches)
        return {};
    // The sizes arrive already split by tier. The caution chip says "Rebuildable" where tierName
    // says "Rebuilds", so a change of wording has to be made in both places.
    return {
        {JunkTier::safe, "Safe", "Rebuilds by itself \u00b7 ticked for you", caches->safe},
        {JunkTier::caution, "Rebuildable", "Re-downloads, slower next build", caches->rebuilds},
        {JunkTier::review, "Review", "Holds state \u00b7 read before ticking", caches->review},
    };
}

std::string chipHelp(JunkTier tier, bool active)
{
    // A click on the active chip clears the filter, so the help names that effect and not the
    // tier.
    if (active)
        return "Show every tier";
    switch (tier) {
    case JunkTier::safe: return "Show only Safe";
    case JunkTier::caution: return "Show only Rebuildable";
    case JunkTier::review: return "Show only Review";
    }
    return "Show every tier";
}

ToolStyle toolStyle(const std::string& tool)
{
    struct Row {
        std::vector<const char*> tools;
        const char* symbol;
        const char* tint;
    };
    // Static, so the table is built on the first call and then reused.
    static const std::array<Row, 12> rows{{
        {{"Xcode", "iOS", "Swift", "macOS"}, "hammer.fill", "blue"},
        {{"Android", "Android / JVM"}, "iphone", "safe"},
        {{"Node.js"}, "shippingbox.fill", "orange"},
        {{"Python", "ML"}, "brain.head.profile", "violet"},
        {{"Docker"}, "cube.box.fill", "blue"},
        {{"Rust", "Go", "Homebrew"}, "wrench.and.screwdriver.fill", "orange"},
        {{"Adobe", "Music", "Games"}, "paintpalette.fill", "pink"},
        {{"Testing"}, "checkmark.seal.fill", "teal"},
        {{"Browsers"}, "globe", "teal"},
        {{"Chat"}, "bubble.left.and.bubble.right.fill", "pink"},
        {{"Editors"}, "chevron.left.forwardslash.chevron.right", "blue"},
        {{"iPhone & iPad"}, "iphone", "violet"},
    }};
    // Names are compared whole and case-sensitively, and the first match wins. "Android / JVM"
    // needs its own entry because "Android" does not match it.
    for (const auto& row : rows)
        for (const char* name : row.tools)
            if (tool == name)
                return {row.symbol, row.tint};
    return {"folder.fill", "slate"};
}

std::vector<std::pair<JunkTier, std::vector<JunkFinding>>> tierGroups(const std::vector<JunkFinding>& findings)
{
    std::vector<std::pair<JunkTier, std::vector<JunkFinding>>> out;
    // Groups come out in this fixed order, and findings keep their given order within a group. Two
    // caution findings and one safe finding give {safe: 1}, {caution: 2}; the empty review tier is
    // left out, so callers must not count on three entries.
    for (JunkTier tier : {JunkTier::safe, JunkTier::caution, JunkTier::review}) {
        std::vector<JunkFinding> group;
        for (const auto& f : findings)
            if (model::placedTier(f) == tier)
                group.push_back(f);
        if (!group.empty())
            out.emplace_back(tier, std::move(group));
    }
    return out;
}

std::int64_t idleNodeModulesBytes(const DevJunkScanner::Results& junk)
{
    std::int64_t total = 0;
    // Together with otherNodeModulesBytes this splits the movable folders in two by isIdle, so no
    // folder is counted in both. The sum uses freeable and not size, as hard links can make a
    // folder free less than it holds.
    for (const auto& n : junk.nodeModules)
        if (n.isIdle() && wouldMove(n))
            total += n.freeable();
    return total;
}

std::int64_t otherNodeModulesBytes(const DevJunkScanner::Results& junk)
{
    std::int64_t total = 0;
    for (const auto& n : junk.nodeModules)
        if (!n.isIdle() && wouldMove(n))
            total += n.freeable();
    return total;
}

std::int64_t removableCandidateBytes(const DevJunkScanner::Results& junk)
{
    std::int64_t total = 0;
    for (const auto& c : junk.candidates)
        if (wouldMove(c))
            total += c.freeable();
    return total;
}

std::string tierDetail(JunkTier tier, const DevJunkScanner::Results& junk)
{
    switch (tier) {
    case JunkTier::safe: {
        std::string line = "rebuilt automatically \u00b7 pre-selected";
        // Idle folders are listed in the node_modules card, not among the findings, so the Safe
        // card points to them. The note is dropped when there is nothing to add.
        if (const auto idle = idleNodeModulesBytes(junk); idle > 0)
            line += " \u00b7 + " + sizeText(idle) + " of idle node_modules below";
        return line;
    }
    case JunkTier::caution: {
        std::string line = "rebuilt, but slowly or over the network";
        std::vector<std::string> pieces;
        if (const auto other = otherNodeModulesBytes(junk); other > 0)
            pieces.push_back(sizeText(other) + " of node_modules");
        if (const auto candidates = removableCandidateBytes(junk); candidates > 0)
            pieces.push_back(sizeText(candidates) + " of other app caches");
        // There are at most two pieces, so front and back cover them all. With one piece both are
        // the same text, hence the size test before "and". With two, the line ends "+ X of
        // node_modules and Y of other app caches below".
        if (!pieces.empty()) {
            line += " \u00b7 + " + pieces.front();
            if (pieces.size() > 1)
                line += " and " + pieces.back();
            line += " below";
        }
        return line;
    }
    case JunkTier::review: return "holds state \u00b7 read before ticking";
    }
    return {};
}

std::string nodeModulesDetail(const DevJunkScanner::Results& junk)
{
    std::string line = plainCountedNoun(static_cast<std::int64_t>(junk.nodeModules.size()), "folder") + " \u00b7 ";
    if (!junk.nodeModulesSearchWasComplete)
        line += "partial search (safety limit reached) \u00b7 ";
    // The 90 days are written into the text and not taken from a constant, so a changed limit must
    // be edited here as well.
    return line + "counted as Rebuilds, or Safe and pre-selected once project and install are both 90 days old";
}

std::string candidatesDetail(const DevJunkScanner::Results& junk)
{
    std::string line = "found by location \u00b7 counted as Rebuilds \u00b7 tick one at a time";
    // Roots that could not be read are mentioned only if there are some, as the list of candidates
    // may then be incomplete.
    const auto unreadable = static_cast<std::int64_t>(junk.unreadableRoots.size());
    if (unreadable > 0)
        line += " \u00b7 " + plainCountedNoun(unreadable, "location") + " could not be read";
    return line;
}

bool ageIsAccent(std::optional<int> daysSinceTouched)
{
    // An unknown age gets no accent; 89 days gives false and 90 gives true.
    return daysSinceTouched && *daysSinceTouched >= 90;
}

bool isTickable(const JunkFinding& finding)
{
    // The checkbox, the count and the toggle all ask isTickable, so this one line settles what can
    // be selected.
    return wouldMove(finding);
}

bool isTickable(const NodeModulesFinding& folder)
{
    return wouldMove(folder);
}

namespace {

template <class Item>
std::string notTickableText(const Item& item)
{
    // The order decides which reason is shown: a tickable item has none, a reason recorded on the
    // item comes first, then a missing identity, and the general fallback last.
    if (isTickable(item))
        return {};
    if (!item.notRemovableReason.empty())
        return item.notRemovableReason;
    if (!item.identity)
        return OwnerCheck::kNoIdentity;
    return kNotTickableFallback;
}

} // namespace

std::string whyNotTickable(const JunkFinding& finding)
{
    return notTickableText(finding);
}

std::string whyNotTickable(const NodeModulesFinding& folder)
{
    return notTickableText(folder);
}

std::optional<std::string> sharedFilesNote(std::int64_t size, std::int64_t linkedOutside)
{
    // With size 500, a linkedOutside of 0 gives no note, 120 gives "only" the text for 380, and
    // 500 or more gives "nothing". The >= test below also keeps the subtraction from going
    // negative.
    if (linkedOutside <= 0)
        return std::nullopt;
    const std::string shares = "shares its files with another folder, so moving it frees ";
    if (linkedOutside >= size)
        return shares + "nothing";
    return shares + "only " + sizeText(size - linkedOutside);
}

std::string findingCheckName(const JunkFinding& finding)
{
    // Uses the placed tier, so the name agrees with the card that holds the row.
    return "Select " + finding.title + ", " + tierName(model::placedTier(finding)) + ", " + sizeText(finding.size);
}

std::string nodeModulesCheckName(const NodeModulesFinding& folder)
{
    return "Select node_modules in " + folder.projectName + ", " + sizeText(folder.size);
}

namespace {

// Shared by selectedCount and licenceNote so that both cover the same items. It walks the results
// and not the set, so an id that is no longer in the results is passed over.
template <class Visit>
void forSelectedFindings(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk, Visit visit)
{
    for (const auto* list : {&junk.findings, &junk.candidates})
        for (const auto& f : *list)
            if (isTickable(f) && selectedJunk.count(f.id))
                visit(f);
}

} // namespace

int selectedCount(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk,
                  const std::set<std::string>& selectedNodeModules)
{
    int count = 0;
    forSelectedFindings(junk, selectedJunk, [&](const JunkFinding&) { ++count; });
    // Folders are matched by path in their own set, so they need a separate loop.
    for (const auto& n : junk.nodeModules)
        if (isTickable(n) && selectedNodeModules.count(n.path))
            ++count;
    return count;
}

std::optional<std::string> licenceNote(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk)
{
    std::int64_t files = 0;
    // Adds up files, not findings: two selected findings with 3 and 2 licences give 5. Folders do
    // not take part.
    forSelectedFindings(junk, selectedJunk,
                        [&](const JunkFinding& f) { files += static_cast<std::int64_t>(f.licences.size()); });
    if (files == 0)
        return std::nullopt;
    return plainCountedNoun(files, "licence-like file") + " inside";
}

bool nothingFound(const DevJunkScanner::Results& junk)
{
    // Review items count as something found even though they cannot be ticked, so all four lists
    // must be empty.
    return junk.findings.empty() && junk.nodeModules.empty() && junk.candidates.empty() && junk.reviewItems.empty();
}

std::string nothingFoundMessage(bool searchedByConvention)
{
    if (searchedByConvention)
        return "No known cache exists on this computer, and nothing turned up where caches usually live.";
    return "None of the known caches exist on this computer. Rescan to search the standard cache locations too.";
}

NodeModulesBlock nodeModulesBlock(const TierFilter& filter, const DevJunkScanner::Results& junk)
{
    // node_modules folders count as Safe or Rebuilds, so only the review filter hides both the
    // card and the notice.
    if (!isVisible(filter, JunkTier::safe) && !isVisible(filter, JunkTier::caution))
        return NodeModulesBlock::none;
    // Tested before completeness: folders already found are shown even after a partial search, and
    // the notice appears only when there are none.
    if (!junk.nodeModules.empty())
        return NodeModulesBlock::card;
    if (!junk.nodeModulesSearchWasComplete)
        return NodeModulesBlock::incompleteNotice;
    return NodeModulesBlock::none;
}

std::string totalLine(std::int64_t totalBytes)
{
    return "of " + sizeText(totalBytes) + " you can tick";
}

std::string confirmTitle(std::int64_t selectedBytes)
{
    // Zero gets no special wording, so an empty selection would ask about the text for 0 bytes.
    return "Move " + sizeText(selectedBytes) + " to the Trash?";
}

} // namespace corvalinth::screens::cleanup::junk
