#pragma once

#include "storage/history/arrival_report.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvalinth {

class FileNode;

// The folders that gained the most in an arrival window.
struct ArrivalRollup {
    // One folder, identified by its path (raw name bytes, as in the tree).
    struct Entry {
        std::string path;
        std::string name;
        std::int64_t bytes = 0;     // the folder's arrival bytes in the window
        std::int64_t fileCount = 0; // the folder's arrival count in the window
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Folders 1 to maxDepth + 1 levels below `root` (never the root itself)
    // with at least 100,000,000 bytes of arrivals in the window, largest
    // first. A folder is left out when one folder below it holds at least 80%
    // of its gain: the gain is shown where it landed. At most `limit` entries.
    // Iterative; reads the finalised arrival totals only.
    static std::vector<Entry> entries(const FileNode* root, ArrivalWindow window, std::size_t limit, int maxDepth);

    static constexpr std::int64_t kMinimumBytes = 100'000'000;
    static constexpr double kDescendantShare = 0.8;
};

} // namespace corvalinth
