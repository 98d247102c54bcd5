/*
 * Keeps a bounded, ranked list of search hits: insert consults wouldAccept, drops the last hit
 * when the list is full, then finds the new one's place by binary search.
 */
#include "storage/search/search_hit.h"

#include <algorithm>

namespace corvalinth {

void SearchHit::sizeDescending(std::vector<SearchHit>& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) { return a.size > b.size; });
}

TopHits::TopHits(std::size_t capacity) : capacity_(capacity)
{
    hits_.reserve(capacity + 1);
}

namespace {
// `a` ranks strictly better than `b`.
bool better(int relevanceA, std::int64_t sizeA, const SearchHit& b)
{
    return relevanceA > b.relevance || (relevanceA == b.relevance && sizeA > b.size);
}
} // namespace

bool TopHits::wouldAccept(int relevance, std::int64_t size) const
{
    // Without this, a zero capacity would read back() of an empty list.
    if (capacity_ == 0)
        return false;
    return hits_.size() < capacity_ || better(relevance, size, hits_.back());
}

void TopHits::insert(SearchHit hit)
{
    if (!wouldAccept(hit.relevance, hit.size))
        return;
    if (hits_.size() == capacity_)
        hits_.pop_back();
    // Before the first hit that is worse; equal hits stay ahead.
    auto position = std::partition_point(hits_.begin(), hits_.end(), [&](const SearchHit& existing) {
        // With sizes 50 and 20 at equal relevance, a new 50 lands at index 1, between them.
        return !better(hit.relevance, hit.size, existing);
    });
    hits_.insert(position, std::move(hit));
}

} // namespace corvalinth
