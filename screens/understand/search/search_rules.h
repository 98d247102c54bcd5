// The search screen's rules: the filter chips and what a click on each does
// to the query, the status line, and which of the screen's states shows.
#pragma once

#include "storage/search/search_query.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth::screens::understand::search {

enum class ChipId {
    anySize,
    over100MB,
    over1GB,
    media,
    documents,
    code,
    archives,
    diskImages,
    build,
    inFolder,
    anyAge,
    untouched6Months,
    untouchedYear,
    foldersOnly,
};

struct SearchChip {
    ChipId id;
    std::string label;
    std::string symbol; // empty: no symbol
    bool isOn = false;
};

// The chips in display order. The folder chip shows only while the map is
// drilled below the scan root (`drilledFolder` names the folder).
std::vector<SearchChip> searchChips(const SearchQuery& query, bool searchInCurrentFolder,
                                    const std::optional<std::string>& drilledFolder);

// The query after a click on `chip` as it was drawn (`wasOn`). The folder
// chip does not change the query (the screen toggles the model's flag).
SearchQuery applyChip(const SearchQuery& query, ChipId chip, bool wasOn);

struct StatusFacts {
    bool isSearching = false;
    bool queryIsEmpty = true;
    std::int64_t shown = 0;      // results listed
    std::int64_t matchCount = 0; // all matches
    std::int64_t matchBytes = 0;
    bool hasTree = false;
    bool searchInCurrentFolder = false;
    std::optional<std::string> drilledFolder;
};
std::string searchStatusText(const StatusFacts& facts);

enum class ContentKind { largest, empty, results };
struct SearchContent {
    ContentKind kind = ContentKind::empty;
    std::string title;  // the list's title, or the empty state's
    std::string symbol; // empty states only
    std::string message;
    std::string action; // "" when the empty state has no action
};
struct ContentFacts {
    bool queryIsEmpty = true;
    bool hasLargest = false;
    bool hasResults = false;
    bool hasTree = false;
    bool restoredIsPartial = false;
    std::optional<std::string> restoredScanNotice;
    std::int64_t restoredItemCount = 0;
};
SearchContent searchContent(const ContentFacts& facts);

// "+ 3 more inside · 1.2 GB", or "" when nothing more matched inside.
std::string containedMatchesText(std::int64_t matches, std::int64_t bytes);

inline constexpr std::size_t kLargestFilesShown = 60;

} // namespace corvalinth::screens::understand::search
