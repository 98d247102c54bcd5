/*
 * Small pure functions behind the toolbar's results popover, called with counts, flags and the
 * query, and holding nothing between calls. kListedHits is the shared limit: listedHitCount cuts
 * the list at it, and footerTitle offers the full count beyond it.
 */
#include "screens/understand/toolbar/toolbar_search_rules.h"

#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth::screens::understand::toolbar {

PopoverContent popoverContent(bool isSearching, std::size_t resultCount)
{
    // Checked before isSearching, so hits already held stay listed while a search runs.
    if (resultCount > 0)
        return PopoverContent::Results;
    return isSearching ? PopoverContent::Searching : PopoverContent::NoMatch;
}

bool showsResults(const std::string& text, model::Pane::Value pane)
{
    return !text.empty() && pane != model::Pane::Search;
}

std::size_t listedHitCount(std::size_t resultCount)
{
    return std::min(resultCount, kListedHits);
}

std::string footerTitle(std::size_t resultCount)
{
    // At 7 results all are listed and there is nothing more to count; at 8 the title becomes "Show
    // all 8 results".
    if (resultCount <= kListedHits)
        return "Open in Search";
    return "Show all " + formatCount(static_cast<std::int64_t>(resultCount)) + " results";
}

std::string noMatchText(bool treeLoaded)
{
    return treeLoaded ? "No match in the last scan."
                      : "Nothing scanned yet — the home folder search found nothing either.";
}

std::string hitHelp(bool treeLoaded)
{
    return treeLoaded ? "Show where this sits on the map" : "Show in Folder";
}

std::string moreInside(std::int64_t containedMatches)
{
    if (containedMatches < 1)
        return {};
    return "+ " + formatCount(containedMatches) + " more inside";
}

std::optional<std::string> filterNote(const SearchQuery& query, bool searchInCurrentFolder,
                                      const std::optional<std::string>& drilledFolderName)
{
    // The query's own filters win: with both set, the note does not mention the folder scope.
    if (auto summary = query.summary())
        return "Filtered: " + *summary;
    if (searchInCurrentFolder && drilledFolderName)
        return "Filtered: in " + *drilledFolderName;
    return std::nullopt;
}

SearchQuery withoutFilters(SearchQuery query)
{
    query.kinds.clear();
    query.minimumSize = 0;
    query.foldersOnly = false;
    query.olderThanDays.reset();
    return query;
}

} // namespace corvalinth::screens::understand::toolbar
