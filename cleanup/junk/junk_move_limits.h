#pragma once

#include "storage/trash/trash.h"

#include <optional>
#include <string>

// What the finder can tell, when it finds a folder, about a move that would
// be refused later: such a folder is shown with the reason and never ticked
// or counted, so no figure promises bytes the Trash will not take.
namespace corvalinth {

// The sentence shown on the row when the folder at `path`, measured as `m`,
// may not be ticked: something in it belongs to another user, a disk is
// mounted on it or inside it, or the Trash refuses the path itself. Absent
// when none of these holds.
std::optional<std::string> junkHoldReason(const std::string& path, const Trash::Measurement& m);

// The row texts of those reasons.
std::string otherUserReason(unsigned uid);
inline const char* const kMountedOnReason =
    "A disk or volume of its own is mounted here, so it cannot be moved to the Trash.";
std::string mountedInsideReason(const std::string& mountPoint);
inline const char* const kNoMountTableReason =
    "Corvalinth could not read the list of mounted disks, so it cannot tell whether this could be moved.";

} // namespace corvalinth
