#pragma once

#include "storage/tree/file_tree.h"
#include "storage/history/growth.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvalinth::model {

// What the model learns from a finished tree before it shows it: the
// folders on other file systems, the folders it could not read and, after a
// complete scan, what grew since the previous snapshot of the same root.
struct ScanAnalysis {
    static constexpr std::size_t kOtherVolumeLimit = 20;
    static constexpr std::size_t kUnreadableLimit = 512; // one more tells the list is cut short
    static constexpr int kGrowthLimit = 6;

    std::vector<std::string> otherVolumePaths; // sorted
    std::unordered_set<std::string> unreadablePaths;
    std::vector<GrowthEntry> growth;
    std::optional<double> growthSince; // the previous snapshot's time, seconds since 2001-01-01 UTC
    bool coverageChanged = false;      // a previous snapshot exists but covers other folders

    // Runs on a worker; reads the finished tree and the snapshot folder only.
    static ScanAnalysis of(const FileNode& root, bool isComplete);
};

// Folders whose problem is unreadable, permission denied or timed out; the
// walk stops once the set holds more than `limit` paths.
std::unordered_set<std::string> problemFolderPaths(const FileNode& root, std::size_t limit);
// Folders on other file systems, the first `limit` met, sorted.
std::vector<std::string> otherVolumePaths(const FileNode& root, std::size_t limit);

} // namespace corvalinth::model
