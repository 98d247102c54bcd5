/*
 * Formats a scan's running totals as display text, with the rate averaged over the whole elapsed
 * time.
 */
#include "screens/understand/scan/scan_counters.h"

#include "storage/format/size_format.h"

#include <cmath>

namespace corvalinth::screens::understand::scan {

std::int64_t scanRate(std::int64_t filesSeen, double elapsedSeconds)
{
    // The negated test also turns away NaN, and it keeps a zero or tiny time out of the division.
    // 5000 files in 0.3 s give 16666.
    if (!(elapsedSeconds > 0.2))
        return 0;
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(filesSeen) / elapsedSeconds));
}

std::string scanRateText(std::int64_t filesSeen, double elapsedSeconds)
{
    return formatCount(scanRate(filesSeen, elapsedSeconds)) + "/s";
}

ScanCounterTexts scanCounterTexts(const ScanProgress& progress)
{
    return {formatCount(progress.filesSeen), formatBytes(progress.bytesSeen),
            scanRateText(progress.filesSeen, progress.elapsed),
            progress.skipped > 0 ? std::to_string(progress.skipped) : std::string()};
}

} // namespace corvalinth::screens::understand::scan
