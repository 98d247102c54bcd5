/*
 * Turns the facts about reclaimable space into the words, figures and buttons of one column. The
 * functions keep no state, so equal facts give equal results. Small predicates say what is
 * measured, busy or left to measure, and the text functions build on them; actionBar picks one
 * source through focusSource and words its first button after it. In the text functions the first
 * matching test decides, so the order of the tests is part of the rules.
 */
#include "reclaim_rules.h"

#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

namespace corvalinth::screens::understand::overview {

bool anyMeasured(const model::Reclaimable& summary)
{
    for (const auto& s : summary.sources)
        if (s.measured)
            return true;
    return false;
}

// Every counted source measured: only then may the column say so. A readable
// Trash alone is measured from the start, which must not read as the end.
bool allMeasured(const model::Reclaimable& summary)
{
    return anyMeasured(summary) && summary.pending().empty();
}

bool isBusy(const ReclaimFacts& f)
{
    return f.scanning || f.measuringAnything;
}

bool moreToMeasure(const ReclaimFacts& f)
{
    return f.canRescanJunk || f.canFindDuplicates || !f.appsScanningOrDone;
}

// With 5 safe bytes of 700 the result is 5; with none safe it is 700. This follows headline, which
// also puts safe bytes first.
std::int64_t shownFigure(const model::Reclaimable& summary)
{
    return summary.safe() >= 1 ? summary.safe() : summary.total();
}

// Found bytes outrank a running measurement: once safe bytes are known, the headline is "Ready to
// clear now" even during a scan. Busy is tested before allMeasured so that measuring again does
// not read as finished.
std::string headline(const ReclaimFacts& f)
{
    if (f.summary.safe() > 0)
        return "Ready to clear now";
    if (f.summary.total() > 0)
        return "Found, worth a look first";
    if (isBusy(f))
        return "Measuring";
    if (allMeasured(f.summary))
        return "All measured";
    return "Not measured yet";
}

// Looks at progress and not at bytes, so "Nothing to clear" holds only for a summary without
// bytes; the caller has to pick this text for that case.
std::string kicker(const ReclaimFacts& f)
{
    if (isBusy(f))
        return "Looking for space\u2026";
    if (allMeasured(f.summary))
        return "Nothing to clear";
    return "See what you can get back";
}

namespace {
std::string scannedFolderPhrase(const ReclaimFacts& f)
{
    switch (f.folder) {
    case ScannedFolder::home: return "your home folder";
    case ScannedFolder::wholeDisk: return "the whole disk";
    case ScannedFolder::other: break;
    }
    return f.folderName;
}
} // namespace

// A running storage scan replaces the whole text, including the note on other disks. Otherwise a
// base sentence is chosen by what was found, and the measuring state and other disks are added
// behind it.
std::string explanation(const ReclaimFacts& f)
{
    // The sentence names the folder really being measured.
    if (f.scanning)
        return "Measuring " + scannedFolderPhrase(f) + " \u00b7 " + countedNoun(f.filesSeen, "file") + " so far";
    const model::Reclaimable& s = f.summary;
    std::string base;
    if (s.safe() >= 1)
        base = "Rebuilds by itself or is a spare copy. Nothing moves until you confirm.";
    else if (s.total() >= 1)
        base = "Each item costs a download or holds data. Read what it is before removing it.";
    else if (anyMeasured(s))
        base = "Nothing measured so far can be cleared.";
    else
        base = "Measure caches, duplicates and apps to see what can go.";
    // What the tiles count on other disks is never this disk's, but it is said.
    const std::string elsewhere =
        f.elsewhere >= 1 ? " Another " + formatBytes(f.elsewhere) + " can be freed on other disks." : "";
    if (f.measuringAnything)
        return base + " Still measuring\u2026" + elsewhere;
    const std::size_t pending = s.pending().size();
    // With nothing measured, the base sentence already asks for a measurement, so the count of
    // pending sources is left out. One pending source reads "is not measured yet", three read "are
    // not measured yet".
    if (pending == 0 || !anyMeasured(s))
        return base + elsewhere;
    return base + " " + countedNoun(static_cast<std::int64_t>(pending), "source") + (pending == 1 ? " is" : " are")
           + " not measured yet." + elsewhere;
}

SplitFigure splitFigure(std::int64_t bytes)
{
    const std::string text = formatBytes(bytes);
    const auto blank = text.find(' ');
    // "12.3 GB" has its blank at index 4 and splits into "12.3" and "GB". Text without a plain
    // blank stays whole as the number, with an empty unit.
    if (blank == std::string::npos)
        return {text, ""};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

// The first pass gathers measured, counted sources with bytes and notes whether one has safe
// bytes; that decides what the second pass compares. A source with 10 safe bytes of 20 thus beats
// one with 900 bytes and none safe. The candidates point into the summary, and the winner is
// returned as a copy.
std::optional<model::ReclaimSource> focusSource(const model::Reclaimable& summary)
{
    std::vector<const model::ReclaimSource*> candidates;
    bool anySafe = false;
    for (const auto& s : summary.sources)
        if (s.measured && s.countsInTotal && s.total() > 0) {
            candidates.push_back(&s);
            anySafe = anySafe || s.safe > 0;
        }
    const model::ReclaimSource* best = nullptr;
    for (const model::ReclaimSource* s : candidates) {
        if (anySafe && s->safe <= 0)
            continue;
        const std::int64_t value = anySafe ? s->safe : s->total();
        const std::int64_t bestValue = best ? (anySafe ? best->safe : best->total()) : 0;
        if (!best || value > bestValue)
            best = s;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

std::string reviewLabel(const std::string& sourceID)
{
    if (sourceID == "caches")
        return "Review caches";
    if (sourceID == "duplicates")
        return "Review duplicates";
    if (sourceID == "leftovers")
        return "Review leftovers";
    if (sourceID == "trash")
        return "Open Trash";
    return "Review";
}

namespace {
const char* const kMeasureRestHelp = "Measure caches, duplicates and apps together. Nothing is removed.";
}

std::vector<ActionButton> actionBar(const ReclaimFacts& f)
{
    std::vector<ActionButton> bar;
    const bool more = moreToMeasure(f);
    // With neither a tree nor a running scan, the home scan leads even if a source already has
    // bytes to clear.
    if (!f.hasTree && !f.scanning) {
        bar.push_back({ReclaimAction::scanHome, "Scan Home Folder", "", true, ""});
        if (more)
            bar.push_back({ReclaimAction::measureRest, "Measure the rest", "", false, ""});
        return bar;
    }
    if (const auto focus = focusSource(f.summary)) {
        const bool hasSafe = focus->safe >= 1;
        const std::int64_t x = hasSafe ? focus->safe : focus->total();
        ActionButton button{
            ReclaimAction::openFocus, hasSafe ? "Clear " + formatBytes(focus->safe) + "\u2026" : reviewLabel(focus->id),
            "Open " + focus->name + ": " + formatBytes(x) + (hasSafe ? " safe to free, ticked for you" : " to look at"),
            true, focus->id};
        bar.push_back(button);
        if (more)
            bar.push_back({ReclaimAction::measureRest, "Measure the rest", kMeasureRestHelp, false, ""});
        return bar;
    }
    // No source has bytes to open, so measuring becomes the primary button. With nothing left to
    // measure, the bar is empty.
    if (more)
        bar.push_back({ReclaimAction::measureRest, "Measure the rest", kMeasureRestHelp, true, ""});
    return bar;
}

std::vector<LegendEntry> legend(const model::Reclaimable& summary)
{
    std::vector<LegendEntry> out;
    if (summary.safe() < 1 || summary.rebuilds() + summary.review() < 1)
        return out;
    auto add = [&](CostClass cost, const char* title, const char* subtitle, std::int64_t bytes) {
        // One of the two classes may be empty: 0 rebuildable bytes and 5 to look at give a single
        // row.
        if (bytes < 1)
            return;
        out.push_back(
            {cost, title, subtitle, formatBytes(bytes),
             std::string(title) + ": " + formatBytes(bytes) + ". Open it to see what each item costs to remove."});
    };
    add(CostClass::rebuilds, "Rebuildable", "Re-downloads when needed", summary.rebuilds());
    add(CostClass::review, "Worth a look", "Holds data you may want", summary.review());
    return out;
}

// The first measured source is taken whatever its bytes, so if all hold 0 its pane is returned and
// not the fallback. Unlike focusSource, this does not ask countsInTotal.
std::string paneOfLargest(const model::Reclaimable& summary, CostClass cost)
{
    const model::ReclaimSource* best = nullptr;
    auto bytesOf = [cost](const model::ReclaimSource& s) { return cost == CostClass::review ? s.review : s.rebuilds; };
    for (const auto& s : summary.sources)
        if (s.measured && (!best || bytesOf(s) > bytesOf(*best)))
            best = &s;
    return best ? best->pane : std::string("devJunk");
}

// Uses the same three conditions as moreToMeasure. Keep both in step, or the button could appear
// with a plan that starts nothing.
MeasurePlan measureRestPlan(const ReclaimFacts& f)
{
    return {f.canRescanJunk, f.canFindDuplicates, !f.appsScanningOrDone};
}

} // namespace corvalinth::screens::understand::overview
