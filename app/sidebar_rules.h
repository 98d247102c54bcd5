#pragma once

#include "app/measure_state.h"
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
// A volume with at most this many bytes available is low on space.
inline constexpr std::int64_t kLowSpaceBytes = 9'999'999'999;

bool isLowOnSpace(std::int64_t available);

// The three parts of the sidebar's disk bar, in bar order.
struct DiskBarParts {
    std::int64_t used = 0;     // used and not freeable
    std::int64_t freeable = 0; // "Can be freed"
    std::int64_t free = 0;     // available
};
DiskBarParts diskBarParts(std::int64_t total, std::int64_t available, std::int64_t reclaimable);

// The rail's used share in whole percent (halves away from zero); 0 for a
// volume whose total is below 1.
int usedPercent(std::int64_t total, std::int64_t available);

// The name of the volume, or "This computer" when it has none.
std::string volumeTitle(const std::string& volumeName);

// "Measuring · 12,345 files"
std::string scanningStatus(std::int64_t filesSeen);

// The rail button's help: "Apps & Leftovers (Ctrl+7)" for position 6.
std::string railHelp(const std::string& title, int position);

// The rail share's help: "12 GB free of 500 GB".
std::string railShareHelp(std::int64_t total, std::int64_t available);

// The Trash row: its size ("empty", "—" when the Trash could not be read),
// its help and spoken name, and whether its icon shows a full bin.
std::string trashRowDetail(const Trash::Contents& contents);
std::string trashRowHelp(const Trash::Contents& contents);
std::string trashRowAccessibleName(const Trash::Contents& contents);
bool trashRowLooksFull(const Trash::Contents& contents);

} // namespace corvalinth::app
