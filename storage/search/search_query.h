#pragma once

#include "storage/tree/file_kind.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvalinth {

// One search as the user set it up. `text` is kept as typed; it is trimmed
// and lower-cased only when a search runs.
struct SearchQuery {
    std::string text;
    std::int64_t minimumSize = 0;
    std::set<FileKind> kinds{};
    bool foldersOnly = false;
    std::optional<int> olderThanDays{};

    // Nothing to search for: blank text and no filter.
    bool isEmpty() const;
    // The filter line shown above the results; absent when no filter is set.
    // The text itself is never part of it.
    std::optional<std::string> summary() const;

    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

// The query's text made ready for matching, shared by the tree search and
// the home folder search.
struct PreparedText {
    std::string lowered;                        // trimmed and lower-cased whole text
    std::vector<std::string> terms;             // what every match must contain
    std::optional<std::string> extensionFilter; // from "ext:xyz" or ".xyz"; the last one wins

    bool isEmpty() const { return lowered.empty(); }
};

// Trims and lower-cases the text, splits it on U+0020 and sorts the tokens
// into terms and the extension filter.
PreparedText prepareText(const std::string& text);

} // namespace corvalinth
