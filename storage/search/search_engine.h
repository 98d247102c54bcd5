#pragma once

#include "storage/search/cancel_flag.h"
#include "storage/search/search_hit.h"
#include "storage/search/search_query.h"

#include <chrono>

namespace corvalinth {

class FileNode;

// Answers a SearchQuery from a measured tree, or from the home folder name
// search when there is no tree.
struct SearchEngine {
    // Walks every node below `node` (never `node` itself) and keeps the best
    // `limit` matches. Runs on the caller's thread; only reads the tree.
    // A set `cancel` ends it with an empty outcome.
    static SearchOutcome search(const SearchQuery& query, const FileNode* node, int limit, CancelFlag& cancel);

    // The home folder name search: asks for names containing the trimmed
    // text (ignoring case and diacritics), examines each found path on
    // disk with the same filters as the tree search and returns the
    // largest `limit` of them. Blank text returns nothing. A set `cancel`
    // ends the walk early (what it answers then is for no one).
    static std::vector<SearchHit> spotlight(const SearchQuery& query, int limit);
    static std::vector<SearchHit> spotlight(const SearchQuery& query, int limit, CancelFlag& cancel);
};

} // namespace corvalinth
