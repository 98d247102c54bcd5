#pragma once

#include "app/measure_state.h"
#include "platform/disk_figures.h"
#include "storage/trash/trash.h"

#include <cstdint>
#include <optional>
#include <string>

// The numbers and texts of the sidebar and the collapsed rail.
namespace corvalinth::app {

// What the badges of the pane list read from the model.
struct BadgeFacts {
    MeasureState duplicateState = MeasureState::idle;
    std::int64_t duplicateGroups = 0;
    MeasureState appsState = MeasureState::idle;
    std::int64_t leftovers = 0; // of removed applications only
    std::int64_t junkPreselectedBytes = 0;
};

// The badge beside a pane's row (raw pane name), or none.
std::optional<std::string> paneBadge(const std::string& pane, const BadgeFacts& facts);

// Smallest preselected cache size that earns the Developer Junk badge.
inline constexpr std::int64_t kJunkBadgeBytes = 500'000'000;
// As every screen says a disk is short of room (platform::isShortOfRoom).
bool isLowOnSpace(const platform::DiskFigures& disk);

// The parts of the sidebar's disk bar, in bar order. Their whole is the
// disk's size: the blocks kept for the system are a part of their own,
// never "Used".
struct DiskBarParts {
    std::int64_t used = 0;     // used and not freeable
    std::int64_t freeable = 0; // "Can be freed"
    std::int64_t free = 0;     // available
    std::int64_t reserved = 0; // "Reserved for the system"
};
DiskBarParts diskBarParts(const platform::DiskFigures& disk, std::int64_t reclaimable);

// The name of the volume, or "This computer" when it has none.
std::string volumeTitle(const std::string& volumeName);

// "Measuring · 12,345 files"
std::string scanningStatus(std::int64_t filesSeen);

// The rail button's help: "Apps & Leftovers (Ctrl+7)" for position 6.
std::string railHelp(const std::string& title, int position);

// The rail share's help and the disk bar's name: "12 GB free of 500 GB",
// then ", 25 GB reserved for the system" when blocks are kept and
// ", read-only" for a read-only volume.
std::string railShareHelp(const platform::DiskFigures& disk);

// The Trash row: its size ("empty", "—" when the Trash could not be read),
// its help and spoken name, and whether its icon shows a full bin.
std::string trashRowDetail(const Trash::Contents& contents);
std::string trashRowHelp(const Trash::Contents& contents);
std::string trashRowAccessibleName(const Trash::Contents& contents);
bool trashRowLooksFull(const Trash::Contents& contents);

} // namespace corvalinth::app
