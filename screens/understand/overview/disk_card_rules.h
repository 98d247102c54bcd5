#pragma once

#include "platform/disk_figures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The disk card: how the ring splits the volume, and the texts around it.
namespace corvalinth::screens::understand::overview {

// The three cost classes, in the order the ring and the legend draw them.
enum class CostClass { safe, rebuilds, review };

struct RingValues {
    std::int64_t used = 0; // used space no counted source can give back
    std::int64_t safe = 0;
    std::int64_t rebuilds = 0;
    std::int64_t review = 0;
    std::int64_t free = 0;
    std::int64_t capacity = 0;
    // False until the volume's measurement answers: no free figure yet.
    bool known = true;
    // Free blocks kept for the system: neither used nor free, a quiet arc of
    // their own at the end of the circle.
    std::int64_t reserved = 0;
    bool readOnly = false;
};

// The ring's values for a volume and what the counted sources could give back.
RingValues ringValues(const std::optional<platform::DiskFigures>& disk, std::int64_t reclaimableTotal,
                      std::int64_t safe, std::int64_t rebuilds, std::int64_t review);

// One coloured arc, as fractions of the full circle (0 at the top, clockwise).
struct RingSegment {
    double start = 0;
    double end = 0;
    CostClass cost = CostClass::safe;
    bool operator==(const RingSegment&) const = default;
};

// The shortest arc a present class gets, so a tiny band still shows.
inline constexpr double kMinimumSegment = 0.012;

// What a figure not known yet reads as.
inline constexpr const char* kNotKnown = "\u2014";

// Short of room; never while the free space is not known (no value), and
// never on a read-only volume, where nothing can be written or removed.
bool isCritical(const std::optional<platform::DiskFigures>& disk);

// Used space (as df counts it, the reserve not in it) minus what the
// counted sources could give back, never below 0.
std::int64_t ringUsed(std::int64_t used, std::int64_t reclaimableTotal);

// The whole the ring's fractions are taken of (1 when the values are empty).
double ringWhole(const RingValues& v);
// The end of the grey arc of used space.
double ringUsedEnd(const RingValues& v);
// 0 to 3 arcs, safe then rebuilds then review, each at least the minimum
// length, following each other without gaps and never past the full circle.
std::vector<RingSegment> ringSegments(const RingValues& v);
// Where the reserve's arc starts; it runs to the end of the circle (1 when
// nothing is kept).
double ringReservedStart(const RingValues& v);

// "Home: 24 GB used of 272 GB, 168 GB reserved for the system", with
// ", read-only" on a read-only volume and the headroom sentence when
// critical; empty (no tooltip) while the volume is not known.
std::string ringHelp(const std::string& volumeName, const std::optional<platform::DiskFigures>& disk);
// What the ring says to a screen reader is what the card shows: the
// centre's figure and caption ("100 GB free of 500 GB"; "— free" while not
// known), what the ring shows besides ("25 GB reserved for the system",
// "read-only"), then the reclaim column's figures beside it (`reclaimableTotal`
// and `reclaimableSafe` of the summary, not the ring's bands, which are
// clamped to the volume and drawn as no figure): "up to 50 GB can be freed,
// 30 GB of it safe"; the total alone when none of it is safe; nothing of
// the kind while nothing is found.
std::string ringAccessibleName(const RingValues& v, std::int64_t reclaimableTotal, std::int64_t reclaimableSafe);
// The two texts inside the ring: the free figure ("—" while not known) and
// "free of 500 GB".
std::string ringFreeFigure(const RingValues& v);
std::string ringFreeCaption(const RingValues& v);
// A quiet third line under them, so the ring's arcs add up at a glance:
// "168 GB reserved" beside a swatch of the reserve's arc, "read-only" for a
// read-only volume, else nothing.
std::string ringNote(const RingValues& v);

// The confirmation before the Trash is emptied for good.
std::string emptyTrashTitle(std::int64_t trashBytes);
std::string emptyTrashMessage(std::int64_t trashItems);

} // namespace corvalinth::screens::understand::overview
