#include "disk_card_rules.h"

#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth::screens::understand::overview {

bool isCritical(std::optional<std::int64_t> available)
{
    return available && *available < kCriticalFreeBytes;
}

std::int64_t ringUsed(std::int64_t total, std::int64_t available, std::int64_t reclaimableTotal)
{
    const std::int64_t used = total - available;
    std::int64_t takenBack = 0;
    if (used >= 0)
        takenBack = std::max<std::int64_t>(std::min(used, reclaimableTotal), 0);
    return std::max<std::int64_t>(std::max<std::int64_t>(used, 0) - takenBack, 0);
}

double ringWhole(const RingValues& v)
{
    const std::int64_t d = v.used + v.safe + v.rebuilds + v.review + v.free;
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
        const double e = std::min(p + std::max(static_cast<double>(bytes) / d, kMinimumSegment), 1.0);
        out.push_back({p, e, cost});
        p = e;
    }
    return out;
}

std::string ringHelp(const std::string& volumeName, std::int64_t total, std::optional<std::int64_t> available)
{
    if (!available)
        return {};
    std::string text = (volumeName.empty() ? std::string("This volume") : volumeName) + ": "
                       + formatBytes(std::max<std::int64_t>(total - *available, 0)) + " used of " + formatBytes(total);
    // Linux needs free room for the same reasons: swap files, file-system
    // snapshots and updates all write to this disk.
    if (isCritical(available))
        text += ". Under 10 GB free \u2014 the system needs headroom for swap, snapshots and updates.";
    return text;
}

std::string ringAccessibleName(const RingValues& v, std::int64_t reclaimableTotal, std::int64_t reclaimableSafe)
{
    std::string text = ringFreeFigure(v) + " " + ringFreeCaption(v);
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
    return !v.known || v.capacity < 1 ? std::string("free") : "free of " + formatBytes(v.capacity);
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
