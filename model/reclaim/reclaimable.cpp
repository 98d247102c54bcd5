/*
 * Builds the reclaimable summary from the clean-up results, for everything or for one side of a
 * device number. The three public builders differ only in the Place they hand to summaryOn, which
 * filters each item by it and fills six sources. The totals then add up the sources that are
 * measured and count, and diskBands cuts those totals to fit the disk's used bytes. Nothing is
 * cached, so each call walks the inputs again.
 */
#include "model/reclaim/reclaimable.h"

#include <algorithm>

namespace corvalinth::model {

std::vector<ReclaimSource> Reclaimable::counted() const
{
    std::vector<ReclaimSource> out;
    for (const auto& s : sources)
        if (s.measured && s.countsInTotal)
            out.push_back(s);
    return out;
}

std::vector<ReclaimSource> Reclaimable::pending() const
{
    std::vector<ReclaimSource> out;
    for (const auto& s : sources)
        if (s.countsInTotal && !s.measured)
            out.push_back(s);
    return out;
}

namespace {

// Unmeasured sources may already hold bytes; they are skipped here, so a total grows only when a
// source's measured flag is set.
template <typename Field>
std::int64_t sumCounted(const Reclaimable& r, Field field)
{
    std::int64_t total = 0;
    for (const auto& s : r.sources)
        if (s.measured && s.countsInTotal)
            total += field(s);
    return total;
}

} // namespace

std::int64_t Reclaimable::total() const
{
    return sumCounted(*this, [](const ReclaimSource& s) { return s.total(); });
}
std::int64_t Reclaimable::safe() const
{
    return sumCounted(*this, [](const ReclaimSource& s) { return s.safe; });
}
std::int64_t Reclaimable::rebuilds() const
{
    return sumCounted(*this, [](const ReclaimSource& s) { return s.rebuilds; });
}
std::int64_t Reclaimable::review() const
{
    return sumCounted(*this, [](const ReclaimSource& s) { return s.review; });
}

// The pointer refers into `sources` and dies with the summary or when that vector changes; an
// unknown id gives null.
const ReclaimSource* Reclaimable::source(const std::string& id) const
{
    for (const auto& s : sources)
        if (s.id == id)
            return &s;
    return nullptr;
}

bool showsMeasured(bool done, bool scanning, bool measuredOnce)
{
    return done || (scanning && measuredOnce);
}

JunkTier placedTier(const JunkFinding& finding)
{
    // Only the safe tier is moved: safe with a licence becomes review, while caution with a
    // licence stays caution.
    return finding.tier == JunkTier::safe && !finding.licences.empty() ? JunkTier::review : finding.tier;
}

std::int64_t safeJunkBytes(const DevJunkScanner::Results& junk)
{
    return junk.preselectedBytes();
}

std::int64_t duplicateReclaimableBytes(const std::vector<DuplicateGroup>& groups)
{
    std::int64_t total = 0;
    for (const auto& g : groups)
        total += g.reclaimableBytes();
    return total;
}

// Groups with a risk are left out here; summaryOn puts their bytes in heldBack.
std::int64_t duplicateSafeBytes(const std::vector<DuplicateGroup>& groups)
{
    std::int64_t total = 0;
    for (const auto& g : groups)
        if (g.risk == DuplicateRisk::none)
            total += g.reclaimableBytes();
    return total;
}

namespace {

// Where a summary's bytes must lie: anywhere, on the file system with one
// device number, or (`elsewhere`) on one known to be another.
struct Place {
    // The default Place accepts everything, even items without a device; the other two fields
    // matter only once this is false.
    bool anywhere = true;
    std::optional<std::uint64_t> device;
    bool elsewhere = false;

    bool holds(const std::optional<std::uint64_t>& itemDevice) const
    {
        // Both devices must be known before they are compared. With device 5, an item on 7 fails
        // normally and passes with `elsewhere`; an item without a device fails both ways, so the
        // two sides can add up to less than the whole.
        return anywhere || (device && itemDevice && (*itemDevice == *device) != elsewhere);
    }
    template <typename Item>
    bool holdsItem(const Item& item) const
    {
        return holds(item.identity ? std::optional<std::uint64_t>(item.identity->device) : std::nullopt);
    }
    bool holdsCopy(const DuplicateFile& copy) const
    {
        return holds(copy.stamp ? std::optional<std::uint64_t>(copy.stamp->device) : std::nullopt);
    }
};

// What moving every copy of a group but the one kept frees on `place`. The
// copy kept is the one DuplicateGroup::reclaimableBytes leaves out (the
// largest of those that free something, the keeper first among equals),
// unless a copy that frees nothing stays anyway; so anywhere this is the
// group's reclaimable bytes.
std::int64_t duplicateBytesOn(const DuplicateGroup& group, const Place& place)
{
    if (place.anywhere)
        return group.reclaimableBytes();
    if (group.files.size() < 2)
        return 0;
    // The first pass looks at the whole group, whatever the place, so that each disk's figure
    // leaves out the same kept copy. Three equal 100-byte copies, the keeper and one more on disk
    // 5 and one on disk 7, give 100 for each disk and 200 in all.
    bool staysAnyway = false;
    const DuplicateFile* kept = nullptr;
    for (const auto& f : group.files) {
        // Another owner's copy is never counted as freed, and it spares the others from keeping
        // one only when it is the keeper.
        if (f.otherOwner) {
            staysAnyway = staysAnyway || f.isKeeper;
            continue;
        }
        if (f.keepsAnotherName()) {
            staysAnyway = true;
            continue;
        }
        const std::int64_t bytes = freedByMoving(f);
        if (!kept || bytes > freedByMoving(*kept) || (bytes == freedByMoving(*kept) && f.isKeeper && !kept->isKeeper))
            kept = &f;
    }
    std::int64_t total = 0;
    // With a copy that stays anyway, each movable copy counts, even the one in `kept`.
    for (const auto& f : group.files)
        if (!f.otherOwner && !f.keepsAnotherName() && (staysAnyway || &f != kept) && place.holdsCopy(f))
            total += freedByMoving(f);
    return total;
}

Reclaimable summaryOn(const ReclaimInputs& in, const Place& place)
{
    // Static empties stand in for null inputs, so the references below stay valid and the loops
    // simply find nothing.
    static const DevJunkScanner::Results noJunk;
    static const std::vector<DuplicateGroup> noGroups;
    static const std::vector<Leftover> noLeftovers;
    const auto& junk = in.junk ? *in.junk : noJunk;
    const auto& groups = in.duplicateGroups ? *in.duplicateGroups : noGroups;
    const auto& leftovers = in.leftovers ? *in.leftovers : noLeftovers;

    // Developer caches: only what a removal would really move is counted,
    // each finding under the tier the screen lists it in; the safe part is
    // what is ticked in advance (safeJunkBytes).
    ReclaimSource caches;
    caches.id = "caches";
    caches.name = "Caches & builds";
    for (const auto& f : junk.findings) {
        if (!wouldMove(f) || !place.holdsItem(f))
            continue;
        // Order matters: ticked items are taken first, and a finding still placed as safe but not
        // ticked adds to no figure.
        if (isPreselected(f))
            caches.safe += f.freeable();
        else if (placedTier(f) == JunkTier::caution)
            caches.rebuilds += f.freeable();
        else if (placedTier(f) == JunkTier::review)
            caches.review += f.freeable();
    }
    for (const auto& n : junk.nodeModules) {
        if (!wouldMove(n) || !place.holdsItem(n))
            continue;
        // An idle folder that is not ticked is likewise left out.
        if (isPreselected(n))
            caches.safe += n.freeable();
        else if (!n.isIdle())
            caches.rebuilds += n.freeable();
    }
    // Counted here because a removal would move them; the separate "candidates" source lists them
    // too but stays out of the total.
    for (const auto& c : junk.candidates)
        if (wouldMove(c) && place.holdsItem(c))
            caches.rebuilds += c.freeable();
    caches.measured = in.junkMeasured;
    caches.pane = "devJunk";

    ReclaimSource duplicates;
    duplicates.id = "duplicates";
    duplicates.name = "Duplicates";
    for (const auto& g : groups) {
        // heldBack is no part of a source's total, so groups with a risk do not raise the sums.
        const std::int64_t bytes = duplicateBytesOn(g, place);
        (g.risk == DuplicateRisk::none ? duplicates.safe : duplicates.heldBack) += bytes;
    }
    duplicates.measured = in.duplicatesMeasured;
    duplicates.pane = "duplicates";

    ReclaimSource appLeftovers;
    appLeftovers.id = "leftovers";
    appLeftovers.name = "App leftovers";
    for (const auto& l : leftovers)
        if (place.holdsItem(l))
            appLeftovers.review += l.size;
    appLeftovers.measured = in.leftoversMeasured;
    appLeftovers.pane = "apps";

    ReclaimSource trash;
    trash.id = "trash";
    trash.name = "Trash (this computer)";
    // The Trash is one item with one device: all of its bytes count on a place or none do.
    if (place.holds(in.trash.device))
        trash.safe = in.trash.bytes;
    trash.measured = !in.trash.isUnreadable;
    trash.pane = "overview";

    ReclaimSource candidates;
    candidates.id = "candidates";
    candidates.name = "Other app caches";
    for (const auto& c : junk.candidates)
        if (place.holdsItem(c))
            candidates.rebuilds += c.freeable();
    candidates.measured = junk.searchedByConvention;
    candidates.pane = "devJunk";
    // These bytes may already be in caches.rebuilds, so counting this source as well would add
    // them twice.
    candidates.countsInTotal = false;

    ReclaimSource review;
    review.id = "review";
    review.name = "Worth a look";
    for (const auto& r : junk.reviewItems)
        if (place.holdsItem(r))
            review.review += r.size;
    review.measured = junk.searchedByConvention;
    review.pane = "devJunk";
    review.countsInTotal = false;

    return Reclaimable{{caches, duplicates, appLeftovers, trash, candidates, review}};
}

} // namespace

Reclaimable buildReclaimable(const ReclaimInputs& in)
{
    return summaryOn(in, Place{});
}

Reclaimable buildDiskReclaimable(const ReclaimInputs& in, const DiskInfo& disk)
{
    // A known disk without a device number yields a Place that holds nothing, so the figures are
    // 0.
    return summaryOn(in, disk.isKnown() ? Place{false, disk.device()} : Place{});
}

std::int64_t reclaimableOnOtherDisks(const ReclaimInputs& in, const DiskInfo& disk)
{
    if (!disk.isKnown() || !disk.device())
        return 0;
    return summaryOn(in, Place{false, disk.device(), true}).total();
}

DiskBands diskBands(const Reclaimable& summary, std::int64_t diskUsed)
{
    // A negative used size becomes 0, which keeps each clamp's upper bound from falling below its
    // lower one. The order sets who gets the room: 100 used with safe 70, rebuilds 50 and review
    // 20 gives 70, 30 and 0.
    std::int64_t rest = std::max<std::int64_t>(diskUsed, 0);
    DiskBands bands;
    bands.safe = std::clamp<std::int64_t>(summary.safe(), 0, rest);
    rest -= bands.safe;
    bands.rebuilds = std::clamp<std::int64_t>(summary.rebuilds(), 0, rest);
    rest -= bands.rebuilds;
    bands.review = std::clamp<std::int64_t>(summary.review(), 0, rest);
    return bands;
}

} // namespace corvalinth::model
