/*
 * Pure rules that turn a search query and plain fact structs into what the search screen draws:
 * the chips, the status line and the content state. One static table ties each kind chip to its
 * file kinds; searchChips reads it to light a chip and applyChip reads it to change the query, so
 * a drawn chip and its click agree. Nothing here touches the model: callers gather the facts and
 * hand them in.
 */
#include "screens/understand/search/search_rules.h"

#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth::screens::understand::search {
namespace {

struct KindChip {
    ChipId id;
    const char* label;
    const char* symbol;
    std::vector<FileKind> kinds;
};

const std::vector<KindChip>& kindChips()
{
    // The row order here is the order in which searchChips draws the kind chips. The table must
    // outlive its callers, because kindChip returns pointers into it.
    static const std::vector<KindChip> chips = {
        {ChipId::media, "Media", "play.rectangle", {FileKind::video, FileKind::image, FileKind::audio}},
        {ChipId::documents, "Documents", "doc.text", {FileKind::document}},
        {ChipId::code, "Code", "chevron.left.forwardslash.chevron.right", {FileKind::code}},
        {ChipId::archives, "Archives", "doc.zipper", {FileKind::archive}},
        {ChipId::diskImages, "Disk images", "opticaldiscdrive", {FileKind::diskImage}},
        {ChipId::build, "Build", "hammer", {FileKind::devArtifact}},
    };
    return chips;
}

// Null for an id outside the kind table, such as anySize, so a caller must check before using it.
const KindChip* kindChip(ChipId id)
{
    for (const KindChip& chip : kindChips())
        if (chip.id == id)
            return &chip;
    return nullptr;
}

// With only video and image in the query, Media stays off, since audio is missing.
bool holdsAll(const SearchQuery& query, const std::vector<FileKind>& kinds)
{
    return std::all_of(kinds.begin(), kinds.end(), [&](FileKind k) { return query.kinds.contains(k); });
}

} // namespace

std::vector<SearchChip> searchChips(const SearchQuery& query, bool searchInCurrentFolder,
                                    const std::optional<std::string>& drilledFolder)
{
    // Sizes are matched exactly, in decimal bytes: a minimum of 500,000,000 would light none of
    // the three.
    std::vector<SearchChip> chips = {
        {ChipId::anySize, "Any size", "", query.minimumSize == 0},
        {ChipId::over100MB, "> 100 MB", "", query.minimumSize == 100'000'000},
        {ChipId::over1GB, "> 1 GB", "", query.minimumSize == 1'000'000'000},
    };
    for (const KindChip& chip : kindChips())
        chips.push_back({chip.id, chip.label, chip.symbol, holdsAll(query, chip.kinds)});
    if (drilledFolder)
        chips.push_back({ChipId::inFolder, "In " + *drilledFolder, "scope", searchInCurrentFolder});
    // olderThanDays is optional, and an empty optional never equals 180 or 365, so "Any age"
    // excludes both other age chips. A value such as 90 leaves all three off.
    chips.push_back({ChipId::anyAge, "Any age", "", !query.olderThanDays});
    chips.push_back(
        {ChipId::untouched6Months, "Untouched 6 months", "clock.arrow.circlepath", query.olderThanDays == 180});
    chips.push_back({ChipId::untouchedYear, "Untouched a year", "clock.arrow.circlepath", query.olderThanDays == 365});
    chips.push_back({ChipId::foldersOnly, "Folders only", "folder", query.foldersOnly});
    return chips;
}

SearchQuery applyChip(const SearchQuery& query, ChipId chip, bool wasOn)
{
    SearchQuery next = query;
    // Size and age chips behave as radio buttons: each writes its own value over the last, and
    // clicking one that is on changes nothing. wasOn matters only to the kind chips.
    switch (chip) {
    case ChipId::anySize: next.minimumSize = 0; break;
    case ChipId::over100MB: next.minimumSize = 100'000'000; break;
    case ChipId::over1GB: next.minimumSize = 1'000'000'000; break;
    case ChipId::anyAge: next.olderThanDays.reset(); break;
    case ChipId::untouched6Months: next.olderThanDays = 180; break;
    case ChipId::untouchedYear: next.olderThanDays = 365; break;
    case ChipId::foldersOnly: next.foldersOnly = !query.foldersOnly; break;
    case ChipId::inFolder: break;
    default:
        // With only video held, Media was drawn off, so a click adds image and audio; a second
        // click, now drawn on, removes all three.
        if (const KindChip* kinds = kindChip(chip)) {
            for (FileKind k : kinds->kinds) {
                if (wasOn)
                    next.kinds.erase(k);
                else
                    next.kinds.insert(k);
            }
        }
        break;
    }
    return next;
}

std::string searchStatusText(const StatusFacts& facts)
{
    // Tested first, so counts left from an earlier search are not shown while a new one runs.
    if (facts.isSearching)
        return "Searching\u2026";
    if (facts.queryIsEmpty || facts.matchCount <= 0)
        return "";
    std::string suffix;
    if (!facts.hasTree)
        suffix += " via home folder search";
    if (facts.searchInCurrentFolder && facts.drilledFolder)
        suffix += " \u00B7 in " + *facts.drilledFolder;
    const std::string size = formatBytes(facts.matchBytes);
    // Holds when the list was cut short: with 200 shown of 1,234 the line starts "largest 200 of
    // 1,234 matches".
    if (facts.shown < facts.matchCount) {
        return "largest " + formatCount(facts.shown) + " of " + formatCount(facts.matchCount) + " matches \u00B7 "
               + size + " in total" + suffix;
    }
    return formatCount(facts.matchCount) + (facts.matchCount == 1 ? " match" : " matches") + " \u00B7 " + size + suffix;
}

SearchContent searchContent(const ContentFacts& facts)
{
    // kind starts as empty, so the branches below that do not set it are the empty states.
    SearchContent content;
    // An empty query is settled before hasResults is looked at, so results still held from an
    // earlier text cannot show under an empty field.
    if (facts.queryIsEmpty && facts.hasLargest) {
        content.kind = ContentKind::largest;
        content.title = "Largest files in the scan";
        content.message = "Type a name, or pick a filter above";
        return content;
    }
    if (facts.queryIsEmpty) {
        content.symbol = "magnifyingglass";
        if (facts.hasTree) {
            content.title = "Searching the last scan";
            content.message = facts.restoredScanNotice ? *facts.restoredScanNotice
                                                       : countedNoun(facts.restoredItemCount, "file")
                                                             + " in memory. Results are sorted biggest-first.";
        } else {
            content.title = "Searching your home folder";
            content.message =
                "Scan a folder and search runs over the scan instead \u2014 it sees what the home folder search skips.";
        }
        return content;
    }
    if (facts.hasResults) {
        content.kind = ContentKind::results;
        return content;
    }
    if (facts.hasTree) {
        content.symbol = "questionmark.folder";
        content.title = facts.restoredIsPartial ? "Nothing matched in what was kept" : "Nothing matched";
        content.message =
            facts.restoredScanNotice ? *facts.restoredScanNotice : "Try a shorter name, or drop a filter.";
        return content;
    }
    content.symbol = "exclamationmark.magnifyingglass";
    content.title = "The home folder search found nothing";
    content.message = "Nothing matches, or it lies where the home folder search does not look (hidden folders, other "
                      "disks, or past its time limit). A scan sees everything it measures.";
    content.action = "Scan Home Folder";
    return content;
}

std::string containedMatchesText(std::int64_t matches, std::int64_t bytes)
{
    if (matches < 1)
        return "";
    return "+ " + formatCount(matches) + " more inside \u00B7 " + formatBytes(bytes);
}

} // namespace corvalinth::screens::understand::search
