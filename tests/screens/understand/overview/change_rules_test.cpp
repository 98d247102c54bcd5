/*
 * Checks the wording and arithmetic behind the overview's list of changes, its biggest items and
 * its notices. The rules are free functions, called with literal figures or small trees built in
 * memory, and the current time is passed in, so no window, disk scan or clock is involved. Where
 * rules feed one another they are tested together: the count of hidden rows goes straight into the
 * button's label. The tests share no state and can run in any order.
 */
#include "screens/understand/overview/biggest_rules.h"
#include "screens/understand/overview/change_rules.h"
#include "screens/understand/overview/notice_rules.h"
#include "storage/format/size_format.h"
#include "tests/support/grouping_locale.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::overview {
namespace {

// Each of the three reasons is tried alone and is enough by itself; with none of them the section
// stays hidden.
TEST(WhatChanged, ShownForMonthBytesUndatedFilesOrGrowth)
{
    Arrivals none;
    EXPECT_FALSE(showsChanges(none, 0));
    Arrivals month;
    month.monthBytes = 5;
    EXPECT_TRUE(showsChanges(month, 0));
    Arrivals undated;
    undated.undated = 1;
    EXPECT_TRUE(showsChanges(undated, 0));
    EXPECT_TRUE(showsChanges(none, 1));
}

TEST(WhatChanged, WindowsAndTheirTexts)
{
    // Bytes for day, week and month come first, then the counts in the same order. All six differ,
    // so a mixed-up window or field would show.
    Arrivals t{100, 200, 300, 1, 2, 3, 0};
    struct Case {
        std::string window, name;
        std::int64_t bytes, count;
    } cases[] = {{"day", "24 hours", 100, 1}, {"week", "7 days", 200, 2}, {"month", "30 days", 300, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(windowName(c.window), c.name);
        EXPECT_EQ(windowBytes(t, c.window), c.bytes);
        EXPECT_EQ(windowCount(t, c.window), c.count);
    }
    EXPECT_EQ(nothingNewText("day"), "Nothing new in the last 24 hours.");
    EXPECT_EQ(windowChipHelp("week"), "Show what landed in the last 7 days");
    EXPECT_EQ(totalsCaption(1), "in 1 new file");
    EXPECT_EQ(totalsCaption(0), "in 0 new files");
    EXPECT_EQ(totalsCaption(7), "in 7 new files");
    {
        // The totals line keeps its count bare where the locale groups digits.
        corvalinth::testing::GroupingLocale grouping;
        // Five digits are needed here: a count below 1000 would look the same with or without
        // grouping.
        EXPECT_EQ(totalsCaption(12345), "in 12345 new files");
    }
    EXPECT_EQ(undatedNote(12), "12 files have no usable creation date and are not counted here.");
    EXPECT_EQ(undatedNote(1), "1 file has no usable creation date and is not counted here.");
    // Unlike the totals line, this note formats its count with formatCount, so the expected text
    // is built with it too.
    EXPECT_EQ(undatedNote(1234), formatCount(1234) + " files have no usable creation date and are not counted here.");
}

TEST(WhatChanged, SectionDetail)
{
    // A fixed time in seconds; one day is 86'400, so the ages below do not depend on when the test
    // runs.
    const std::int64_t now = 1'800'000'000;
    EXPECT_EQ(arrivalsDetail(now - 86'400, true, 0, now), "as measured yesterday");
    EXPECT_EQ(arrivalsDetail(std::nullopt, true, 100, now), "");
    // Only the false flag brings out the limit on the list; with true, the line above stays empty
    // although a count is given.
    EXPECT_EQ(arrivalsDetail(std::nullopt, false, 20000, now), "largest 20000 shown");
    EXPECT_EQ(growthDetail(now - 3 * 86'400, now), "since 3 days ago");
    EXPECT_EQ(growthDetail(std::nullopt, now), "");
}

TEST(WhatChanged, HiddenRowsAndTheMoreOrFewerButton)
{
    // Collapsed, at most three folders and three files show; expanded, files stop at eight. With 2
    // folders and 10 files, the button therefore offers 8 - 3 = 5 more, not 7. With 6 and 4 it
    // offers 3 folders and 1 file, 4 in all.
    struct Case {
        int folders, files;
        bool expanded;
        int shownFolders, shownFiles;
        std::string label;
    } cases[] = {
        {2, 10, false, 2, 3, "Show 5 more"},
        {2, 10, true, 2, 8, "Show fewer"},
        {5, 2, false, 3, 2, "Show 2 more"},
        {5, 2, true, 5, 2, "Show fewer"},
        {3, 3, false, 3, 3, ""},
        {3, 3, true, 3, 3, "Show fewer"}, // always offered while expanded
        {6, 4, false, 3, 3, "Show 4 more"},
        {0, 0, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownFolders(c.folders, c.expanded), c.shownFolders) << c.folders << "/" << c.files;
        EXPECT_EQ(shownFiles(c.files, c.expanded), c.shownFiles) << c.folders << "/" << c.files;
        EXPECT_EQ(moreOrFewerLabel(hiddenArrivalRows(c.folders, c.files), c.expanded), c.label)
            << c.folders << "/" << c.files << (c.expanded ? " expanded" : "");
    }
    // Growth keeps at most six rows; a longer list would hide the rest.
    EXPECT_EQ(moreOrFewerLabel(hiddenGrowthRows(4), false), "");
    // Six rows hide nothing, yet the expanded list still offers the way back. Nine rows leave 9 -
    // 6 = 3 hidden below.
    EXPECT_EQ(moreOrFewerLabel(hiddenGrowthRows(6), true), "Show fewer");
    EXPECT_EQ(shownGrowth(9, false), 6);
    EXPECT_EQ(shownGrowth(9, true), 9);
    EXPECT_EQ(moreOrFewerLabel(hiddenGrowthRows(9), false), "Show 3 more");
}

TEST(WhatChanged, GrowthRows)
{
    // The suffix gives both sizes and the figure their difference: 180 MB - 120 MB = 60 MB.
    GrowthEntry known{"/h/Videos", "Videos", 120'000'000, 180'000'000, true};
    EXPECT_EQ(growthSuffix(known), "120M \u2192 180M");
    EXPECT_EQ(growthFigure(known), "+60 MB");
    // With no earlier size, growth is counted from the 50 MB floor: 1.05 GB - 50 MB = 1.0 GB.
    GrowthEntry fresh{"/h/New", "New", GrowthEntry::kUnknownPrevious, 1'050'000'000, false};
    EXPECT_EQ(growthSuffix(fresh), "previously under 50 MB or new");
    EXPECT_EQ(growthFigure(fresh), "+1.0 GB") << "measured above the 50 MB floor";
    EXPECT_EQ(folderSuffix(4), "4 new");
    EXPECT_EQ(addedBytes(2'500'000), "+2.5 MB");
}

TEST(BiggestItems, TitleByScannedFolder)
{
    // A trailing slash changes neither the match with the home folder nor the name taken from the
    // path. The root has no last part to name, so it has a title of its own.
    struct Case {
        std::string root, title;
    } cases[] = {
        {"/home/ann", "Biggest in your home folder"},
        {"/home/ann/", "Biggest in your home folder"},
        {"/", "Biggest on this disk"},
        {"/home/ann/Videos", "Biggest in Videos"},
        {"/mnt/data/", "Biggest in data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(biggestTitle(c.root, "/home/ann"), c.title) << c.root;
}

TEST(BiggestItems, SixLargestChildrenAndTheirBars)
{
    testing::TreeBuilder few("/r");
    few.file("a", 3000);
    few.file("b", 2000);
    // An empty folder counts as an item, which makes three.
    few.folder("empty");
    auto small = few.finish();
    EXPECT_EQ(biggestItems(*few.root()).size(), 3u);
    EXPECT_EQ(largestOf(*few.root()), 3000);

    // Sizes run from 1000 for f0 to 4900 for f39. Sorted by size, the first six are f39 down to
    // f34, which has 4400.
    testing::TreeBuilder many("/r");
    for (int i = 0; i < 40; ++i)
        many.file("f" + std::to_string(i), 1000 + i * 100);
    auto big = many.finish();
    many.root()->sortChildrenBySize();
    const auto items = biggestItems(*many.root());
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.front()->name(), "f39");
    EXPECT_EQ(items.back()->name(), "f34");

    EXPECT_DOUBLE_EQ(barWidth(3000, 3000, 200), 200) << "the first bar spans the width";
    // The width is the item's share of the largest: 1500 / 3000 * 200 = 100. Below a minimum of 4
    // the share no longer counts.
    EXPECT_DOUBLE_EQ(barWidth(1500, 3000, 200), 100);
    EXPECT_DOUBLE_EQ(barWidth(0, 3000, 200), 4) << "an empty item still shows a sliver";

    testing::TreeBuilder zero("/r");
    zero.folder("nothing");
    auto zeroTree = zero.finish();
    // The largest size is never given as less than 1, so it can serve as a divisor even when the
    // children are empty or there are none.
    EXPECT_EQ(largestOf(*zero.root()), 1);
    testing::TreeBuilder leaf("/r");
    auto leafTree = leaf.finish();
    EXPECT_EQ(largestOf(*leaf.root()), 1);
    EXPECT_TRUE(biggestItems(*leaf.root()).empty());
}

TEST(BiggestItems, FoldersWithContentOpenOnTheMap)
{
    testing::TreeBuilder b("/r");
    b.file("Videos/a.mp4", 5000);
    b.folder("Empty");
    b.file("notes.txt", 10);
    auto tree = b.finish();
    // Children are told apart by name, so the checks do not depend on their order. Only the folder
    // with content opens on the map; a file does not, even with bytes in it.
    for (const FileNode* child : b.root()->children()) {
        if (child->name() == "Videos") {
            EXPECT_TRUE(opensOnMap(*child));
            EXPECT_EQ(biggestHelp(child->name(), true), "Open Videos in the Storage Map");
        } else if (child->name() == "Empty") {
            EXPECT_FALSE(opensOnMap(*child)) << "an empty folder is shown in the file manager";
        } else {
            EXPECT_FALSE(opensOnMap(*child));
            EXPECT_EQ(biggestHelp(child->name(), false), "Show in Folder");
        }
    }
}

TEST(OverviewNotices, PartialScanBannerAndFootNotes)
{
    const std::string tail = " stopped responding, so totals are a floor and no growth baseline was recorded.";
    // A count of 0 reads as one folder, because the banner never speaks of none.
    EXPECT_EQ(partialScanText(0), "1 folder" + tail);
    EXPECT_EQ(partialScanText(1), "1 folder" + tail);
    EXPECT_EQ(partialScanText(3), "3 folders" + tail);

    EXPECT_EQ(otherVolumesNote({}), "");
    EXPECT_EQ(otherVolumesNote({"/home/ann/Backup"}),
              "Backup is on another volume and isn't included in these totals.");
    // Each volume is named by the last part of its path, with a trailing slash ignored, and two or
    // more switch the sentence to the plural.
    EXPECT_EQ(otherVolumesNote({"/home/ann/Backup", "/home/ann/mnt/usb/"}),
              "Backup, usb are on other volumes and aren't included in these totals.");
    EXPECT_EQ(growthSkippedNote(), "No growth comparison this time: this scan read folders the last one couldn't.");
}

} // namespace
} // namespace corvalinth::screens::understand::overview
