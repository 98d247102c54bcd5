#pragma once

#include "storage/trash/trash.h"

#include <cstdint>
#include <optional>
#include <string>

// Small text rules both clean-up screens share.
namespace corvalinth::screens::cleanup::common {

// The size text every clean-up screen shows ("999 B", "1.5 MB").
std::string sizeText(std::int64_t bytes);

// The receipt of the last removal is shown when it moved something, failed
// something or reports an error listing a folder; a receipt of nothing at
// all is not shown.
bool showsReceipt(const std::optional<Trash::Outcome>& outcome);

} // namespace corvalinth::screens::cleanup::common

#include <map>
#include <vector>

namespace corvalinth::screens::cleanup::common {

// The lines under a receipt that name what moved: "npm cache · ~/.npm/_cacache"
// where the screen knows a name for the path, else the shortened path; at
// most `limit` lines, then "and 3 more".
std::vector<std::string> movedLines(const std::vector<std::string>& moved,
                                    const std::map<std::string, std::string>& namesByPath, const std::string& home,
                                    std::size_t limit = 4);

} // namespace corvalinth::screens::cleanup::common
