/*
 * Checks the plain functions that decide what the sidebar and the toolbar show: badges, the disk
 * bar, help texts, the toolbar's button and the Trash row. No window is opened; states and figures
 * go in as values and the returned texts, flags and parts are compared, mostly row by row from
 * tables. The disk cases share one helper that builds figures from size, used and writable bytes.
 */
#include "app/sidebar_rules.h"
#include "app/toolbar_action.h"

#include <gtest/gtest.h>

using namespace corvalinth::app;

TEST(SidebarBadge, ThresholdsAndConditions)
{
    struct Row {
        const char* name;
        std::string pane;
        // In order: the duplicates state and group count, the apps state and leftover count, and
        // the junk bytes. A count shows only on its own pane and only once that pane's state is
        // done.
        BadgeFacts facts;
        std::optional<std::string> badge;
    };
    const auto done = MeasureState::done;
    const auto scanning = MeasureState::scanning;
    // The junk badge depends on size alone and includes its limit: 500,000,000 bytes give "500
    // MB", one byte less gives none.
    const std::vector<Row> rows = {
        {"no groups", "duplicates", {done, 0, {}, 0, 0}, std::nullopt},
        {"groups, plain count", "duplicates", {done, 1234, {}, 0, 0}, "1234"},
        {"groups while comparing", "duplicates", {scanning, 12, {}, 0, 0}, std::nullopt},
        {"leftovers", "apps", {{}, 0, done, 3, 0}, "3"},
        {"no leftovers", "apps", {{}, 0, done, 0, 0}, std::nullopt},
        {"leftovers while measuring", "apps", {{}, 0, scanning, 3, 0}, std::nullopt},
        {"junk at the threshold", "devJunk", {{}, 0, {}, 0, 500'000'000}, "500 MB"},
        {"junk just below", "devJunk", {{}, 0, {}, 0, 499'999'999}, std::nullopt},
        {"other panes never", "overview", {done, 5, done, 5, 900'000'000}, std::nullopt},
        {"map never", "treemap", {done, 5, done, 5, 900'000'000}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(paneBadge(row.pane, row.facts), row.badge) << row.name;
}

namespace {
// A volume of `size` bytes with `used` in use and `free` to write; the rest
// is kept for the system.
corvalinth::platform::DiskFigures disk(std::int64_t size, std::int64_t used, std::int64_t free, bool readOnly = false)
{
    // The second figure is all that is not used, the third only what may be written; their
    // difference is the reserve. For 272 GB with 24 used and 80 free that is 248 - 80 = 168 GB.
    // `used` must not exceed `size`, or the unsigned conversion wraps round.
    return *corvalinth::platform::diskFigures(
        {std::uint64_t(size), std::uint64_t(size - used), std::uint64_t(free), 1, readOnly});
}
} // namespace

TEST(SidebarDisk, LowSpaceBarAndShare)
{
    constexpr std::int64_t GB = 1'000'000'000;
    // The limit itself is not low: on this 500 GB disk exactly 10 GB free passes, and one byte
    // less counts as low.
    EXPECT_TRUE(isLowOnSpace(disk(500 * GB, 400 * GB, 9'999'999'999)));
    EXPECT_FALSE(isLowOnSpace(disk(500 * GB, 400 * GB, 10'000'000'000)));
    EXPECT_TRUE(isLowOnSpace(disk(500 * GB, 500 * GB, 0)));
    EXPECT_TRUE(isLowOnSpace(disk(500 * GB, 475 * GB, 0))) << "nothing left to write, the reserve aside";
    // Read-only: nothing can be written or freed there, so nothing is short of room.
    EXPECT_FALSE(isLowOnSpace(disk(500 * GB, 100 * GB, 0, true)));
    EXPECT_FALSE(isLowOnSpace(disk(500 * GB, 500 * GB, 0, true)));

    struct Bar {
        corvalinth::platform::DiskFigures disk;
        std::int64_t reclaimable;
        // In order: used, freeable, free, reserved. The reclaimable bytes are taken out of used,
        // so 60 used with 10 reclaimable gives 50 and 10. They are held between 0 and used: 500
        // becomes 60 and -5 becomes 0. Apart from the row with odd facts, the four parts add up to
        // the disk's size.
        DiskBarParts parts;
    };
    const Bar bars[] = {
        {disk(100, 60, 40), 10, {50, 10, 40, 0}},
        {disk(100, 60, 40), 500, {0, 60, 40, 0}}, // more reclaimable than used: all of it can be freed
        {disk(100, 60, 40), -5, {60, 0, 40, 0}},
        {*corvalinth::platform::diskFigures({100, 140, 140, 1}), 10, {0, 0, 140, 0}}, // odd facts: nothing used
        // Blocks kept for the system are a part of their own, never "Used":
        // total less available made this 192 GB used.
        {disk(272 * GB, 24 * GB, 80 * GB), 0, {24 * GB, 0, 80 * GB, 168 * GB}},
        {disk(272 * GB, 24 * GB, 80 * GB), 30 * GB, {0, 24 * GB, 80 * GB, 168 * GB}},
        {disk(100, 95, 0), 0, {95, 0, 0, 5}},
    };
    for (const Bar& bar : bars) {
        const DiskBarParts parts = diskBarParts(bar.disk, bar.reclaimable);
        EXPECT_EQ(parts.used, bar.parts.used) << bar.disk.used << "/" << bar.disk.free << "/" << bar.reclaimable;
        EXPECT_EQ(parts.freeable, bar.parts.freeable);
        EXPECT_EQ(parts.free, bar.parts.free);
        EXPECT_EQ(parts.reserved, bar.parts.reserved);
    }
}

TEST(SidebarTexts, NamesAndHelp)
{
    EXPECT_EQ(volumeTitle(""), "This computer");
    EXPECT_EQ(volumeTitle("Data"), "Data");
    // The index counts from 0 and the shortcut from 1, so pane 6 is reached with Ctrl+7.
    EXPECT_EQ(railHelp("Apps & Leftovers", 6), "Apps & Leftovers (Ctrl+7)");
    EXPECT_EQ(railHelp("Overview", 0), "Overview (Ctrl+1)");
    EXPECT_EQ(railShareHelp(disk(500'000'000'000, 488'000'000'000, 12'000'000'000)), "12 GB free of 500 GB");
    // The reserve is what neither figure covers: 500 - 463 - 12 = 25 GB.
    EXPECT_EQ(railShareHelp(disk(500'000'000'000, 463'000'000'000, 12'000'000'000)),
              "12 GB free of 500 GB, 25 GB reserved for the system");
    // On a read-only disk the share comes from size less used, 500 - 100 = 400 GB, although
    // nothing can be written, and no reserve is mentioned.
    EXPECT_EQ(railShareHelp(disk(500'000'000'000, 100'000'000'000, 0, true)), "400 GB free of 500 GB, read-only");
    EXPECT_EQ(scanningStatus(12), "Measuring \u00B7 12 files");
}

TEST(ToolbarAction, FirstMatchingRowDecides)
{
    using K = ToolbarActionKind;
    const auto idle = MeasureState::idle, scanning = MeasureState::scanning, done = MeasureState::done,
               failed = MeasureState::failed;
    struct Row {
        std::string pane;
        MeasureState duplicates, apps, junk;
        K kind;
        const char* label;
    };
    // A state matters only to its own pane: with all three done, the overview and the map still
    // get the scan menu. Stop is offered for a running apps measurement alone; the other two panes
    // keep the scan menu while theirs runs.
    const Row rows[] = {
        {"duplicates", done, idle, idle, K::compareAgain, "Compare Again"},
        {"duplicates", scanning, idle, idle, K::scanMenu, ""},
        {"duplicates", failed, idle, idle, K::scanMenu, ""},
        {"apps", idle, scanning, idle, K::stopApps, "Stop"},
        {"apps", idle, done, idle, K::rescanApps, "Rescan"},
        {"apps", idle, idle, idle, K::scanMenu, ""},
        {"apps", idle, failed, idle, K::scanMenu, ""},
        {"devJunk", idle, idle, done, K::rescanJunk, "Rescan"},
        {"devJunk", idle, idle, scanning, K::scanMenu, ""},
        {"overview", done, done, done, K::scanMenu, ""},
        {"treemap", done, done, done, K::scanMenu, ""},
    };
    for (const Row& row : rows) {
        const ToolbarAction action = toolbarAction(row.pane, row.duplicates, row.apps, row.junk);
        EXPECT_EQ(action.kind, row.kind) << row.pane;
        EXPECT_EQ(action.label, row.label) << row.pane;
    }
    EXPECT_TRUE(toolbarAction("apps", idle, done, idle).disabledWhileRemoving);
    EXPECT_EQ(toolbarAction("devJunk", idle, idle, done).help, "Measure the caches again");
    EXPECT_EQ(toolbarAction("apps", idle, scanning, idle).symbol, "stop.fill");
}

TEST(TrashRow, TextsForUnreadableFullAndEmpty)
{
    // The fields are item count, bytes and whether reading failed. The failure flag must win over
    // the zeros, or a Trash that could not be read would be shown as empty.
    const corvalinth::Trash::Contents unreadable{0, 0, true};
    const corvalinth::Trash::Contents one{1, 2'000'000, false};
    const corvalinth::Trash::Contents empty{0, 0, false};
    EXPECT_EQ(trashRowDetail(unreadable), "\u2014");
    EXPECT_EQ(trashRowDetail(one), "2.0 MB");
    EXPECT_EQ(trashRowDetail(empty), "empty");
    EXPECT_FALSE(trashRowLooksFull(unreadable));
    EXPECT_TRUE(trashRowLooksFull(one));
    EXPECT_EQ(trashRowHelp(one), "1 item in the home Trash \u2014 not freed until emptied. Click to open.");
    EXPECT_EQ(trashRowHelp(empty), "The Trash is empty");
    EXPECT_EQ(trashRowAccessibleName(unreadable), "Trash, contents unknown");
    EXPECT_EQ(trashRowAccessibleName(one), "Trash, 2.0 MB");
    EXPECT_EQ(trashRowAccessibleName(empty), "Trash, empty");
}
