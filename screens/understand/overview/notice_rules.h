#pragma once

#include <string>
#include <vector>

// The overview's warnings about incomplete figures: the banner after a
// scan that stopped early, and the quiet notes at the end of the page.
namespace corvalinth::screens::understand::overview {

// "3 folders stopped responding, so totals are a floor and no growth
// baseline was recorded." (at least one folder is named).
std::string partialScanText(std::size_t stalledCount);

// "Backup is on another volume and isn't included in these totals."
// ("" when there are none).
std::string otherVolumesNote(const std::vector<std::string>& unmeasuredVolumes);
std::string growthSkippedNote();

} // namespace corvalinth::screens::understand::overview
