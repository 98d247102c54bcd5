// Summaries and facts for the overview's rule tests.
#pragma once

#include "model/reclaim/reclaimable.h"

#include <cstdint>
#include <string>

namespace corvalinth::testing {

inline constexpr std::int64_t GB = 1'000'000'000;

// The six sources as the model builds them, none measured, all empty.
inline model::Reclaimable emptySummary()
{
    auto source = [](const char* id, const char* name, const char* pane, bool counts) {
        model::ReclaimSource s;
        s.id = id;
        s.name = name;
        s.pane = pane;
        s.countsInTotal = counts;
        return s;
    };
    return model::Reclaimable{
        {source("caches", "Caches & builds", "devJunk", true), source("duplicates", "Duplicates", "duplicates", true),
         source("leftovers", "App leftovers", "apps", true), source("trash", "Trash (this computer)", "overview", true),
         source("candidates", "Other app caches", "devJunk", false),
         source("review", "Worth a look", "devJunk", false)}};
}

// Marks a source measured with the given bytes.
inline model::Reclaimable& measure(model::Reclaimable& summary, const std::string& id, std::int64_t safe = 0,
                                   std::int64_t rebuilds = 0, std::int64_t review = 0, std::int64_t heldBack = 0)
{
    for (auto& s : summary.sources)
        if (s.id == id) {
            s.measured = true;
            s.safe = safe;
            s.rebuilds = rebuilds;
            s.review = review;
            s.heldBack = heldBack;
        }
    return summary;
}

} // namespace corvalinth::testing
