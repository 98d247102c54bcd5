// The rules of the toolbar's search field and its results popover: when the
// popover shows, what it shows and the texts it writes.
#pragma once

#include "model/pane.h"
#include "storage/search/search_query.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth::screens::understand::toolbar {

// At most this many hits are listed in the popover.
inline constexpr std::size_t kListedHits = 7;

// What fills the popover: the spinner only while nothing is held yet.
enum class PopoverContent { Searching, Results, NoMatch };
PopoverContent popoverContent(bool isSearching, std::size_t resultCount);

// Whether the popover shows after the query's text changed, or after a Find
// request: any character counts (blanks too), and never over the Search pane,
// which lists the same results itself.
bool showsResults(const std::string& text, model::Pane::Value pane);

std::size_t listedHitCount(std::size_t resultCount);

// "Open in Search" while every hit is listed, else "Show all 1,234 results".
std::string footerTitle(std::size_t resultCount);

// The text shown when nothing matched; without a scan the home folder
// search answered.
std::string noMatchText(bool treeLoaded);

// A hit's tooltip: where a click on it takes the user.
std::string hitHelp(bool treeLoaded);

// "+ 1,204 more inside" under a folder whose contents matched too; empty
// when none did.
std::string moreInside(std::int64_t containedMatches);

// "Filtered: <filters>" when the query's own filters narrow the search, else
// "Filtered: in <folder>" while the search keeps to the drilled folder, else
// nothing.
std::optional<std::string> filterNote(const SearchQuery& query, bool searchInCurrentFolder,
                                      const std::optional<std::string>& drilledFolderName);

// The query with every filter at its default and the text kept.
SearchQuery withoutFilters(SearchQuery query);

} // namespace corvalinth::screens::understand::toolbar
