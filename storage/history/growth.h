#pragma once

#include "storage/tree/file_tree.h"
#include "storage/history/snapshot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvalinth {

// One folder that grew since the previous scan of the same root.
struct GrowthEntry {
    std::string path; // identity
    std::string name;
    std::int64_t previous = 0; // 50,000,000 when the previous snapshot did not list it
    std::int64_t current = 0;
    bool previousKnown = false;

    static constexpr std::int64_t kUnknownPrevious = 50'000'000;
    static constexpr std::int64_t kMinimumGrowth = 100'000'000;

    std::int64_t growth() const { return current - previous; }

    // The folders that grew by at least 100,000,000 bytes, largest growth
    // first, never two nested ones, at most `limit` rows.
    static std::vector<GrowthEntry> compute(const FileNode& root, const Snapshot& previous, int limit);

    friend bool operator==(const GrowthEntry&, const GrowthEntry&) = default;
};

} // namespace corvalinth
