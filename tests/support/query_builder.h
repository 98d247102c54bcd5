#pragma once

#include "storage/search/search_query.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace corvalinth::testing {

// Builds a search query field by field (designated initialisers would have
// to name every field): QueryBuilder().text("report").min(1000).
struct QueryBuilder {
    SearchQuery q;
    QueryBuilder& text(std::string t)
    {
        q.text = std::move(t);
        return *this;
    }
    QueryBuilder& min(std::int64_t bytes)
    {
        q.minimumSize = bytes;
        return *this;
    }
    QueryBuilder& kinds(std::set<FileKind> k)
    {
        q.kinds = std::move(k);
        return *this;
    }
    QueryBuilder& folders()
    {
        q.foldersOnly = true;
        return *this;
    }
    QueryBuilder& older(int days)
    {
        q.olderThanDays = days;
        return *this;
    }
    operator SearchQuery() const { return q; }
};

} // namespace corvalinth::testing
