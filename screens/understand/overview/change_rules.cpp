/*
 * Chooses the figures, row counts and wording for recent arrivals and for growth between scans.
 * The functions keep no state: the caller passes the window name, the totals and whether a list is
 * expanded. The shown and hidden row counts share the same limits, so a change to one side must be
 * matched in the other or the button's number will be wrong.
 */
#include "change_rules.h"

#include "kit/text/relative_time.h"
#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth::screens::understand::overview {

bool showsChanges(const Arrivals& totals, std::size_t growthCount)
{
    return totals.monthBytes != 0 || totals.undated != 0 || growthCount > 0;
}

std::string windowName(const std::string& window)
{
    if (window == "week")
        return "7 days";
    if (window == "month")
        return "30 days";
    // Any name other than "week" or "month" falls through to the day, here and in the byte and
    // count lookups, so the wording and the figures stay on the same window.
    return "24 hours";
}

std::int64_t windowBytes(const Arrivals& totals, const std::string& window)
{
    if (window == "week")
        return totals.weekBytes;
    if (window == "month")
        return totals.monthBytes;
    return totals.dayBytes;
}

std::int64_t windowCount(const Arrivals& totals, const std::string& window)
{
    if (window == "week")
        return totals.weekCount;
    if (window == "month")
        return totals.monthCount;
    return totals.dayCount;
}

std::string nothingNewText(const std::string& window)
{
    return "Nothing new in the last " + windowName(window) + ".";
}

std::string totalsCaption(std::int64_t count)
{
    return "in " + plainCountedNoun(count, "new file");
}

std::string undatedNote(std::int64_t undated)
{
    return countedNoun(undated, "file") + (undated == 1 ? " has" : " have") + " no usable creation date and "
           + (undated == 1 ? "is" : "are") + " not counted here.";
}

std::string arrivalsDetail(std::optional<std::int64_t> asOf, bool reportComplete, std::int64_t filesKept,
                           std::int64_t now)
{
    // A restored measurement time wins over completeness: with `asOf` set, the other arguments
    // except `now` have no effect.
    if (asOf)
        return "as measured " + kit::relativeTimeText(*asOf, now);
    if (reportComplete)
        return {};
    return "largest " + std::to_string(filesKept) + " shown";
}

std::string growthDetail(std::optional<std::int64_t> since, std::int64_t now)
{
    return since ? "since " + kit::relativeTimeText(*since, now) : std::string();
}

int shownFolders(int folders, bool expanded)
{
    // Expanding shows every folder, whereas an expanded file list still stops at its own limit.
    return expanded ? folders : std::min(folders, kCollapsedFolders);
}

int shownFiles(int files, bool expanded)
{
    return std::min(files, expanded ? kExpandedFiles : kCollapsedFiles);
}

int hiddenArrivalRows(int folders, int files)
{
    const int hiddenFolders = std::max(folders - kCollapsedFolders, 0);
    // Counts only what expanding would reveal: 5 files hide 2, and 20 files hide 5 because the
    // expanded list ends at 8. Without the first branch, 1 file would give -2 and cancel out
    // hidden folders.
    const int hiddenFiles = files < kCollapsedFiles ? 0 : std::min(files, kExpandedFiles) - kCollapsedFiles;
    return hiddenFolders + hiddenFiles;
}

int shownGrowth(int entries, bool expanded)
{
    return expanded ? entries : std::min(entries, kCollapsedGrowth);
}

int hiddenGrowthRows(int entries)
{
    return std::max(entries - kCollapsedGrowth, 0);
}

std::string moreOrFewerLabel(int hidden, bool expanded)
{
    // Checked before the count, so an expanded list can be collapsed again whatever `hidden` says.
    if (expanded)
        return "Show fewer";
    if (hidden < 1)
        return {};
    return "Show " + std::to_string(hidden) + " more";
}

std::string folderSuffix(std::int64_t fileCount)
{
    return std::to_string(fileCount) + " new";
}

std::string addedBytes(std::int64_t bytes)
{
    return "+" + formatBytes(bytes);
}

std::string growthSuffix(const GrowthEntry& entry)
{
    // Without a known earlier size there is no pair to show, so the text replaces the arrow form.
    if (!entry.previousKnown)
        return "previously under 50 MB or new";
    return formatBytesCompact(entry.previous) + " \u2192 " + formatBytesCompact(entry.current);
}

std::string growthFigure(const GrowthEntry& entry)
{
    return addedBytes(entry.current - entry.previous);
}

std::string windowChipHelp(const std::string& window)
{
    return "Show what landed in the last " + windowName(window);
}

} // namespace corvalinth::screens::understand::overview
