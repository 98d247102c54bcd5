#pragma once

#include "storage/search/cancel_flag.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace corvalinth {

class FileNode;

// The part of a search's age test that the scan's recorded times cannot
// settle (not recorded, or recorded too close to the cut-off): for each
// node, whether its modification time (lstat, links not followed, whole
// seconds) is earlier than `cutoff` (seconds since 1970). A node that
// cannot be examined fails. Nodes that share a folder should be adjacent:
// each folder is opened once and its entries examined by name, on a few
// threads. Absent when `cancel` was set meanwhile.
std::optional<std::vector<std::uint8_t>> modifiedBefore(const std::vector<const FileNode*>& nodes, double cutoff,
                                                        CancelFlag& cancel);

} // namespace corvalinth
