#pragma once

#include "storage/tree/file_kind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvalinth {

// One search result, identified by its path. Paths and names are raw bytes.
struct SearchHit {
    std::string path;
    std::string name;
    std::int64_t size = 0;
    bool isDirectory = false;
    FileKind kind = FileKind::other;
    int relevance = 0;                 // 1000/800/600/400/200 for text, 0 for filters only
    std::int64_t containedMatches = 0; // weak matches folded into this folder hit
    std::int64_t containedBytes = 0;

    friend bool operator==(const SearchHit&, const SearchHit&) = default;

    // Largest first; equal sizes keep their order.
    static void sizeDescending(std::vector<SearchHit>& hits);
};

struct SearchOutcome {
    std::vector<SearchHit> hits;   // best first, at most the limit
    std::int64_t totalMatches = 0; // every listed match, kept or not
    std::int64_t totalBytes = 0;   // listed matches not inside another match
};

// The best hits of one search: relevance descending, then size descending;
// among full ties the one found first stays first.
class TopHits {
public:
    explicit TopHits(std::size_t capacity);

    void insert(SearchHit hit);
    // Whether a hit of this relevance and size would enter the list; lets
    // the caller skip building paths for hits that cannot.
    bool wouldAccept(int relevance, std::int64_t size) const;

    std::vector<SearchHit>& hits() { return hits_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::vector<SearchHit> hits_;
};

} // namespace corvalinth
