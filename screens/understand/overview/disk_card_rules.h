#pragma once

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
};

// One coloured arc, as fractions of the full circle (0 at the top, clockwise).
struct RingSegment {
    double start = 0;
    double end = 0;
    CostClass cost = CostClass::safe;
    bool operator==(const RingSegment&) const = default;
};

// Below this many free bytes the disk is short of room.
inline constexpr std::int64_t kCriticalFreeBytes = 10'000'000'000;
// The shortest arc a present class gets, so a tiny band still shows.
inline constexpr double kMinimumSegment = 0.012;

// What a figure not known yet reads as.
inline constexpr const char* kNotKnown = "\u2014";

// Short of room; never while the free space is not known (no value).
bool isCritical(std::optional<std::int64_t> available);

// Used space minus what the counted sources could give back, never below 0.
std::int64_t ringUsed(std::int64_t total, std::int64_t available, std::int64_t reclaimableTotal);

// The whole the ring's fractions are taken of (1 when the values are empty).
double ringWhole(const RingValues& v);
// The end of the grey arc of used space.
double ringUsedEnd(const RingValues& v);
// 0 to 3 arcs, safe then rebuilds then review, each at least the minimum
// length, following each other without gaps and never past the full circle.
std::vector<RingSegment> ringSegments(const RingValues& v);

// "Home: 400 GB used of 500 GB", with the headroom sentence when critical;
// empty (no tooltip) while the free space is not known.
std::string ringHelp(const std::string& volumeName, std::int64_t total, std::optional<std::int64_t> available);
// What the ring says to a screen reader is what the card shows: the
// centre's figure and caption ("100 GB free of 500 GB"; "— free" while not
// known), then the reclaim column's figures beside it (`reclaimableTotal`
// and `reclaimableSafe` of the summary, not the ring's bands, which are
// clamped to the volume and drawn as no figure): "up to 50 GB can be freed,
// 30 GB of it safe"; the total alone when none of it is safe; nothing of
// the kind while nothing is found.
std::string ringAccessibleName(const RingValues& v, std::int64_t reclaimableTotal, std::int64_t reclaimableSafe);
// The two texts inside the ring: the free figure ("—" while not known) and
// "free of 500 GB".
std::string ringFreeFigure(const RingValues& v);
std::string ringFreeCaption(const RingValues& v);

// The confirmation before the Trash is emptied for good.
std::string emptyTrashTitle(std::int64_t trashBytes);
std::string emptyTrashMessage(std::int64_t trashItems);

} // namespace corvalinth::screens::understand::overview
