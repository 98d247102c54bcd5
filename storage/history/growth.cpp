/*
 * Compares the tree's large folders with their sizes in an earlier snapshot and keeps the biggest
 * growers, so that no row lies inside another.
 */
#include "storage/history/growth.h"

#include <algorithm>

namespace corvalinth {

namespace {
bool inside(const std::string& path, const std::string& other)
{
    // The slash test keeps /a/bc from counting as inside /a/b, and a path is not inside itself.
    return path.size() > other.size() && path.compare(0, other.size(), other) == 0 && path[other.size()] == '/';
}
} // namespace

std::vector<GrowthEntry> GrowthEntry::compute(const FileNode& root, const Snapshot& previous, int limit)
{
    std::vector<GrowthEntry> candidates;
    for (const FileNode* folder : largeFolders(root)) {
        GrowthEntry e;
        e.path = folder->path();
        e.name = std::string(folder->name());
        e.current = folder->size();
        if (auto it = previous.entries.find(e.path); it != previous.entries.end()) {
            e.previous = it->second;
            e.previousKnown = true;
        } else {
            // The assumed 50,000,000 bytes mean an unlisted folder must now hold at least
            // 150,000,000 to pass the minimum below.
            e.previous = kUnknownPrevious;
        }
        if (e.growth() >= kMinimumGrowth)
            candidates.push_back(std::move(e));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const GrowthEntry& a, const GrowthEntry& b) { return a.growth() > b.growth(); });
    std::vector<GrowthEntry> rows;
    for (GrowthEntry& c : candidates) {
        if (static_cast<int>(rows.size()) >= limit)
            break;
        // Candidates come largest growth first, so of two nested folders the one that grew more
        // stays.
        bool nested = std::any_of(rows.begin(), rows.end(), [&](const GrowthEntry& r) {
            return inside(r.path, c.path) || inside(c.path, r.path);
        });
        if (!nested)
            rows.push_back(std::move(c));
    }
    return rows;
}

} // namespace corvalinth
