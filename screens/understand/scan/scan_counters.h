// The running scan's counters as the scan card shows them. Plain functions,
// so they can be tested as a table.
#pragma once

#include "storage/scan/scan_event.h"

#include <cstdint>
#include <string>

namespace corvalinth::screens::understand::scan {

// Files per second, truncated; 0 during the first 0.2 s.
std::int64_t scanRate(std::int64_t filesSeen, double elapsedSeconds);
std::string scanRateText(std::int64_t filesSeen, double elapsedSeconds);

struct ScanCounterTexts {
    std::string files;    // grouped count
    std::string measured; // bytes
    std::string rate;     // "20,000/s"
    std::string skipped;  // empty when nothing was skipped
    bool operator==(const ScanCounterTexts&) const = default;
};
ScanCounterTexts scanCounterTexts(const ScanProgress& progress);

} // namespace corvalinth::screens::understand::scan
