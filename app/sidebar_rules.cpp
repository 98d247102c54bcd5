/*
 * Works out the badges, bar parts and texts of the sidebar from figures passed in; nothing is
 * stored between calls. The pane list, disk bar, rail and Trash row have functions of their own.
 * Those for the Trash test whether it was unreadable before they rely on its item count, so an
 * unknown state is not shown as empty.
 */
#include "app/sidebar_rules.h"

#include "storage/format/counted_noun.h"
#include "storage/format/disk_figures_text.h"
#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth::app {

std::optional<std::string> paneBadge(const std::string& pane, const BadgeFacts& facts)
{
    // A count shows only once its search is done and has found something.
    if (pane == "duplicates" && facts.duplicateState == MeasureState::done && facts.duplicateGroups > 0)
        return std::to_string(facts.duplicateGroups);
    if (pane == "apps" && facts.appsState == MeasureState::done && facts.leftovers > 0)
        return std::to_string(facts.leftovers);
    // The cache badge keeps showing the last results while a new measurement runs.
    if (pane == "devJunk" && facts.junkPreselectedBytes >= kJunkBadgeBytes)
        return formatBytes(facts.junkPreselectedBytes);
    return std::nullopt;
}

bool isLowOnSpace(const platform::DiskFigures& disk)
{
    return platform::isShortOfRoom(disk);
}

DiskBarParts diskBarParts(const platform::DiskFigures& disk, std::int64_t reclaimable)
{
    // A negative figure counts as zero, which also keeps the clamp's upper bound from falling
    // below its lower one. With 100 used, 30 reclaimable gives 70 and 30, while 130 gives 0 and
    // 100.
    const std::int64_t used = std::max<std::int64_t>(disk.used, 0);
    const std::int64_t freeable = std::clamp<std::int64_t>(reclaimable, 0, used);
    return {used - freeable, freeable, disk.free, disk.reserved};
}

std::string volumeTitle(const std::string& volumeName)
{
    return volumeName.empty() ? std::string("This computer") : volumeName;
}

std::string scanningStatus(std::int64_t filesSeen)
{
    return "Measuring \u00B7 " + countedNoun(filesSeen, "file");
}

std::string railHelp(const std::string& title, int position)
{
    // Positions count from 0, the shortcuts from 1.
    return title + " (Ctrl+" + std::to_string(position + 1) + ")";
}

std::string railShareHelp(const platform::DiskFigures& disk)
{
    return formatBytes(disk.free) + " free of " + formatBytes(disk.size) + diskFiguresAside(disk);
}

bool trashRowLooksFull(const Trash::Contents& contents)
{
    return !contents.isUnreadable && contents.items > 0;
}

std::string trashRowDetail(const Trash::Contents& contents)
{
    if (contents.isUnreadable)
        return "\u2014";
    // The item count decides, not the size, so a Trash holding only empty files still shows a
    // size.
    if (contents.items > 0)
        return formatBytes(contents.bytes);
    return "empty";
}

std::string trashRowHelp(const Trash::Contents& contents)
{
    if (contents.isUnreadable)
        return "Corvalinth could not read the Trash, so it cannot say what is in it. Click to open it.";
    if (contents.items > 0) {
        return countedNoun(contents.items, "item")
               + " in the home Trash \u2014 not freed until emptied. Click to open.";
    }
    return "The Trash is empty";
}

std::string trashRowAccessibleName(const Trash::Contents& contents)
{
    if (contents.isUnreadable)
        return "Trash, contents unknown";
    if (contents.items > 0)
        return "Trash, " + formatBytes(contents.bytes);
    return "Trash, empty";
}

} // namespace corvalinth::app
