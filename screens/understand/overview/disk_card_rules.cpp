/*
 * Splits a volume into the arcs of a ring and writes the texts around it. ringValues() gathers the
 * byte figures, ringWhole() adds up the parts, and the arc functions divide by that sum, so they
 * must all be given the same values. The texts read the same figures, with a separate path for a
 * volume that is not measured yet.
 */
#include "disk_card_rules.h"

#include "storage/format/counted_noun.h"
#include "storage/format/disk_figures_text.h"
#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth::screens::understand::overview {

bool isCritical(const std::optional<platform::DiskFigures>& disk)
{
    return disk && platform::isShortOfRoom(*disk);
}

std::int64_t ringUsed(std::int64_t used, std::int64_t reclaimableTotal)
{
    std::int64_t takenBack = 0;
    // What can be given back is held between 0 and `used`: 100 used with 30 reclaimable leaves 70,
    // with 150 leaves 0, and a negative total takes nothing off.
    if (used >= 0)
        takenBack = std::max<std::int64_t>(std::min(used, reclaimableTotal), 0);
    return std::max<std::int64_t>(std::max<std::int64_t>(used, 0) - takenBack, 0);
}

RingValues ringValues(const std::optional<platform::DiskFigures>& disk, std::int64_t reclaimableTotal,
                      std::int64_t safe, std::int64_t rebuilds, std::int64_t review)
{
    // The values are matched to RingValues by position, and most fields share one type, so
    // reordering the struct would silently mix up figures here.
    if (!disk)
        return {0, safe, rebuilds, review, 0, 0, false};
    return {ringUsed(disk->used, reclaimableTotal),
            safe,
            rebuilds,
            review,
            disk->free,
            disk->size,
            true,
            disk->reserved,
            disk->readOnly};
}

double ringWhole(const RingValues& v)
{
    // The parts are summed instead of using the capacity, so the fractions fit the circle even
    // when the parts do not add up to the volume's size.
    const std::int64_t d = v.used + v.safe + v.rebuilds + v.review + v.free + v.reserved;
    return d < 2 ? 1.0 : static_cast<double>(d);
}

double ringUsedEnd(const RingValues& v)
{
    return static_cast<double>(v.used) / ringWhole(v);
}

std::vector<RingSegment> ringSegments(const RingValues& v)
{
    const double d = ringWhole(v);
    double p = ringUsedEnd(v);
    std::vector<RingSegment> out;
    const std::pair<CostClass, std::int64_t> classes[] = {
        {CostClass::safe, v.safe}, {CostClass::rebuilds, v.rebuilds}, {CostClass::review, v.review}};
    for (const auto& [cost, bytes] : classes) {
        if (bytes < 1)
            continue;
        // A widened arc pushes the later ones along. With a whole of 1000, used 500, safe 1 and
        // rebuilds 99, safe runs from 0.5 to 0.512 instead of 0.501, and rebuilds from there to
        // 0.611. The cap at 1.0 can leave a late arc shorter than the minimum, or empty.
        const double e = std::min(p + std::max(static_cast<double>(bytes) / d, kMinimumSegment), 1.0);
        out.push_back({p, e, cost});
        p = e;
    }
    return out;
}

double ringReservedStart(const RingValues& v)
{
    // A reserve of 50 in a whole of 1000 starts at 0.95.
    return v.reserved < 1 ? 1.0 : std::max(1.0 - static_cast<double>(v.reserved) / ringWhole(v), 0.0);
}

std::string ringHelp(const std::string& volumeName, const std::optional<platform::DiskFigures>& disk)
{
    if (!disk)
        return {};
    std::string text = (volumeName.empty() ? std::string("This volume") : volumeName) + ": "
                       + formatBytes(disk->used) + " used of " + formatBytes(disk->size) + diskFiguresAside(*disk);
    // Linux needs free room for the same reasons: swap files, file-system
    // snapshots and updates all write to this disk.
    if (isCritical(disk))
        text += ". Under 10 GB free \u2014 the system needs headroom for swap, snapshots and updates.";
    return text;
}

std::string ringAccessibleName(const RingValues& v, std::int64_t reclaimableTotal, std::int64_t reclaimableSafe)
{
    std::string text = ringFreeFigure(v) + " " + ringFreeCaption(v);
    if (v.known)
        text += diskFiguresAside({.reserved = v.reserved, .readOnly = v.readOnly});
    // The safe part is worded as a share of the total, so it is left out too when there is no
    // total.
    if (reclaimableTotal < 1)
        return text;
    text += ", up to " + formatBytes(reclaimableTotal) + " can be freed";
    if (reclaimableSafe >= 1)
        text += ", " + formatBytes(reclaimableSafe) + " of it safe";
    return text;
}

std::string ringFreeFigure(const RingValues& v)
{
    return v.known ? formatBytes(v.free) : std::string(kNotKnown);
}

std::string ringFreeCaption(const RingValues& v)
{
    // A known volume with no capacity drops the "of" part and reads just "free".
    return !v.known || v.capacity < 1 ? std::string("free") : "free of " + formatBytes(v.capacity);
}

std::string ringNote(const RingValues& v)
{
    if (!v.known)
        return {};
    // There is room for one note, and the reserve comes first: a read-only volume with a reserve
    // shows only the reserve here.
    if (v.reserved >= 1)
        return formatBytes(v.reserved) + " reserved";
    return v.readOnly ? "read-only" : "";
}

std::string emptyTrashTitle(std::int64_t trashBytes)
{
    return "Permanently delete " + formatBytes(trashBytes) + "?";
}

std::string emptyTrashMessage(std::int64_t trashItems)
{
    return plainCountedNoun(trashItems, "item") + ". This cannot be undone.";
}

} // namespace corvalinth::screens::understand::overview
