/*
 * Builds the overview's notice sentences from plain values; the functions keep no state and can be
 * called in any order.
 */
#include "notice_rules.h"

#include <algorithm>

namespace corvalinth::screens::understand::overview {

std::string partialScanText(std::size_t stalledCount)
{
    // The caller may pass 0, which is raised to 1: 0 and 1 both read "1 folder", and 2 reads "2
    // folders".
    const std::size_t n = std::max<std::size_t>(stalledCount, 1);
    return std::to_string(n) + " folder" + (stalledCount >= 2 ? "s" : "")
           + " stopped responding, so totals are a floor and no growth baseline was recorded.";
}

std::string otherVolumesNote(const std::vector<std::string>& unmeasuredVolumes)
{
    if (unmeasuredVolumes.empty())
        return {};
    std::string names;
    for (const std::string& path : unmeasuredVolumes) {
        std::string trimmed = path;
        // Trailing slashes go first, because "/mnt/Backup/" would otherwise give an empty name
        // after its last slash instead of "Backup".
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        const auto slash = trimmed.rfind('/');
        if (!names.empty())
            names += ", ";
        names += slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }
    return names
           + (unmeasuredVolumes.size() == 1 ? " is on another volume and isn't included in these totals."
                                            : " are on other volumes and aren't included in these totals.");
}

std::string growthSkippedNote()
{
    return "No growth comparison this time: this scan read folders the last one couldn't.";
}

} // namespace corvalinth::screens::understand::overview
