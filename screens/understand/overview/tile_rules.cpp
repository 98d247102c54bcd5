/*
 * Decides what each source tile shows: its look, figure, note and buttons. tiles walks the
 * catalogue, finds each id in the summary and fills one view from the shared TileFacts. A running
 * measurement outranks an earlier result, so a source being measured again shows progress and not
 * its old figure. The id strings hold this together: the branches compare them literally, so a
 * changed id must change in each place.
 */
#include "tile_rules.h"

#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

namespace corvalinth::screens::understand::overview {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<TileEntry>& tileCatalogue()
{
    static const std::vector<TileEntry> catalogue{
        {"caches", "Caches & builds", "hammer.fill", "teal"},
        {"duplicates", "Duplicates", "doc.on.doc.fill", "violet"},
        {"leftovers", "App leftovers", "square.stack.3d.up.fill", "orange"},
        {"trash", "Trash", "trash.fill", "slate"},
    };
    return catalogue;
}

// The Trash has no measuring state here, so its id gives false, as does an unknown one.
bool isMeasuring(const TileFacts& f, const std::string& tileID)
{
    if (tileID == "caches")
        return f.junkScanning;
    if (tileID == "duplicates")
        return f.duplicatesScanning;
    if (tileID == "leftovers")
        return f.appsScanning;
    return false;
}

std::string progressText(const TileFacts& f, const std::string& tileID)
{
    if (tileID == "caches")
        return f.junkStatus;
    if (tileID == "duplicates") {
        const DuplicateProgress& p = f.duplicateProgress;
        // Until a total is known the phase stands alone, which avoids a count out of 0.
        if (p.total < 1)
            return p.phase;
        return formatCount(p.hashed) + " / " + formatCount(p.total) + " compared";
    }
    if (tileID == "leftovers") {
        const AppScanProgress& p = f.appsProgress;
        if (p.total < 1)
            return p.status;
        // With 3 of 12 done the text starts "3 / 12", followed by the status.
        return std::to_string(p.done) + " / " + std::to_string(p.total) + " \u00b7 " + p.status;
    }
    return {};
}

// Parts without bytes are skipped, and the dot is added only once something precedes it. Safe and
// review bytes without rebuilds therefore give two parts and one dot.
std::string breakdown(const model::ReclaimSource& source)
{
    std::string out;
    const std::pair<const char*, std::int64_t> parts[] = {
        {"safe", source.safe}, {"rebuilds", source.rebuilds}, {"review", source.review}};
    for (const auto& [label, bytes] : parts) {
        if (bytes <= 0)
            continue;
        if (!out.empty())
            out += " \u00b7 ";
        out += formatBytes(bytes) + " " + label;
    }
    return out.empty() ? std::string("Nothing to free") : out;
}

namespace {
// An old result does not count while the source is measured again, so note and buttonsFor treat it
// as not measured.
bool measuredNow(const TileFacts& f, const model::ReclaimSource& source)
{
    return !isMeasuring(f, source.id) && source.measured;
}
} // namespace

std::string note(const TileFacts& f, const std::string& tileID)
{
    const model::ReclaimSource* source = f.summary.source(tileID);
    // The null test comes first, so a true value also means that source can be dereferenced; the
    // branches below rely on this.
    const bool measured = source && measuredNow(f, *source);
    if (tileID == "caches")
        return measured ? breakdown(*source) : "Gradle, npm, Cargo, pip and more";
    if (tileID == "duplicates") {
        if (!f.hasTree)
            return "Needs a storage scan first";
        if (!measured)
            return "Identical files over " + formatBytes(f.duplicateMinimumSize);
        // Held back bytes outrank the group count: with both present, the groups are not
        // mentioned.
        if (source->heldBack >= 1)
            return "+ " + formatBytes(source->heldBack) + " held back for safety";
        if (f.duplicateGroupCount == 0)
            return "No identical copies";
        return countedNoun(f.duplicateGroupCount, "group");
    }
    if (tileID == "leftovers") {
        if (!measured)
            return "Data left by removed apps";
        if (f.leftoverCount == 0)
            return "Nothing left behind";
        return countedNoun(f.leftoverCount, "folder") + " \u00b7 check each before removing";
    }
    if (tileID == "trash") {
        // An unreadable Trash gets no note: there is no permission to grant
        // here that would make it readable.
        if (f.trash.isUnreadable)
            return {};
        if (f.trash.items == 0)
            return "Empty";
        return countedNoun(f.trash.items, "item") + " \u00b7 freed when emptied";
    }
    return {};
}

namespace {
// The order of the tests matters. The Trash is settled first and never gets a Measure button, and
// a missing tree is handled before the measured test, so duplicates are not offered Measure
// without a tree to search.
std::vector<TileButton> buttonsFor(const TileFacts& f, const model::ReclaimSource& source)
{
    if (source.id == "trash") {
        if (f.trash.isUnreadable)
            return {};
        std::vector<TileButton> out{{TileAction::openTrash, "Open", true}};
        // While the Trash is being emptied, the button stays in place but is disabled.
        if (f.trash.bytes >= 1)
            out.push_back({TileAction::emptyTrash, "Empty\u2026", !f.emptyingTrash});
        return out;
    }
    if (isMeasuring(f, source.id))
        return {};
    // The tree duplicates are looked for in is still being made: offering a
    // scan here would cancel the one that runs.
    if (source.id == "duplicates" && !f.hasTree)
        return f.scanning ? std::vector<TileButton>{}
                          : std::vector<TileButton>{{TileAction::scanHome, "Scan Home Folder", true}};
    if (!measuredNow(f, source))
        return {{TileAction::measure, "Measure", true}};
    // Held back bytes are enough for Review, even when total() is 0.
    if (source.total() >= 1 || source.heldBack >= 1)
        return {{TileAction::review, "Review", true}};
    return {};
}
} // namespace

std::vector<TileView> tiles(const TileFacts& f)
{
    std::vector<TileView> out;
    for (const TileEntry& entry : tileCatalogue()) {
        const model::ReclaimSource* source = f.summary.source(entry.id);
        if (!source)
            continue;
        TileView view;
        view.entry = entry;
        // Tested before measured, because a source can hold an earlier result while it is measured
        // again.
        if (isMeasuring(f, entry.id)) {
            view.look = TileLook::measuring;
            view.progressText = progressText(f, entry.id);
        } else if (source->measured) {
            view.look = TileLook::measured;
            view.figure = formatBytes(source->total());
            // A total of 0 still gets a figure; the flag lets the view draw it differently.
            view.figureIsEmpty = source->total() < 1;
        } else {
            view.look = TileLook::notMeasured;
            view.stateText = entry.id == "trash" && f.trash.isUnreadable ? "Can't see it yet" : "Not measured";
        }
        view.note = note(f, entry.id);
        view.buttons = buttonsFor(f, *source);
        out.push_back(std::move(view));
    }
    return out;
}

} // namespace corvalinth::screens::understand::overview
