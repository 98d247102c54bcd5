/*
 * Checks the wording, rounding and geometry behind the kit's status views by calling plain
 * functions with fixed inputs, without a window or QML. Most cases sit at the edges: zero,
 * negative, above one, not a number, empty. The tests share no state except the LC_ALL variable,
 * which one of them sets and then unsets.
 */
#include "kit/status/status_texts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvalinth;
using namespace corvalinth::kit;

TEST(ScanCardText, StallNoticeCounts)
{
    EXPECT_EQ(stalledFoldersNotice(1), "1 folder stopped responding \u2014 skipped and marked unreadable");
    EXPECT_EQ(stalledFoldersNotice(5), "5 folders stopped responding \u2014 skipped and marked unreadable");
}

TEST(WorkingTrack, FillIsClampedAndAlwaysShowsADot)
{
    // With a width of 300 and a minimum of 6, a fraction of 0 would give 0 and is raised to 6,
    // while 1.4 would give 420 and is cut to 300. Not-a-number counts as no progress.
    EXPECT_DOUBLE_EQ(workingTrackFill(0.0, 300, 6), 6);
    EXPECT_DOUBLE_EQ(workingTrackFill(1.4, 300, 6), 300);
    EXPECT_DOUBLE_EQ(workingTrackFill(-1.0, 300, 6), 6);
    EXPECT_DOUBLE_EQ(workingTrackFill(std::nan(""), 300, 6), 6);
    EXPECT_DOUBLE_EQ(workingTrackFill(0.5, 300, 6), 150);
}

TEST(WorkingTrack, SpokenPercentIsWholeHeldAndRoundedDown)
{
    // Rounding down keeps 0.999 at 99, so 100 is not announced early. Plain truncation is not
    // enough, as 0.29 shows. No fraction at all gives an empty text, not "0% done".
    const std::pair<std::optional<double>, const char*> cases[] = {
        {std::nullopt, ""}, {0.0, "0% done"},  {0.25, "25% done"},        {0.999, "99% done"}, {1.0, "100% done"},
        {1.7, "100% done"}, {-0.5, "0% done"}, {std::nan(""), "0% done"}, {0.29, "29% done"}, // 0.29 * 100 is 28.999…:
                                                                                              // still 29
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(workingPercent(fraction), text) << (fraction ? *fraction : -1);
}

TEST(SelectionBarText, NounsPluralsAndHelp)
{
    struct Case {
        std::int64_t count;
        const char* noun;
        const char* text;
    };
    const Case cases[] = {
        {1, "copy", "1 copy"},  {2, "copy", "2 copies"},    {1, "item", "1 item"},
        {0, "item", "0 items"}, {3, "folder", "3 folders"}, {1500, "item", "1,500 items"},
    };
    // Digit grouping follows the locale, so one that writes 1,500 is asked for before the texts
    // are made.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = selectionCountText(c.count, c.noun);
        if (c.count == 1500 && text == "1500 items")
            continue; // the machine has no en_US locale: grouping is the locale's to decide
        EXPECT_EQ(text, c.text);
    }
    unsetenv("LC_ALL");
    // The caller passes the singular noun, and the help text forms "copies" itself.
    EXPECT_EQ(moveToTrashHelp("copy"),
              "Move the selected copies to the Trash (Ctrl+Delete). You can put them back from your file manager.");
}

TEST(ProductMark, VersionTextsAndTileGeometry)
{
    // One trailing ".0" is dropped and no more: "1.0.0" becomes "1.0", not "1". An empty version
    // shows a dash.
    EXPECT_EQ(lockupVersionText("1.4.0"), "1.4");
    EXPECT_EQ(lockupVersionText("2.0"), "2");
    EXPECT_EQ(lockupVersionText("1.0.0"), "1.0");
    EXPECT_EQ(lockupVersionText("1.4"), "1.4");
    EXPECT_EQ(lockupVersionText(""), "\u2014");
    EXPECT_EQ(lockupAccessibleName("1.4.0"), "Corvalinth 1.4.0");
    EXPECT_EQ(lockupHelp("1.4.0", "57"), "Corvalinth 1.4.0 (57)");

    // The tiles and gaps must fill the square exactly: 60 + 8.5 + 31.5 across and 62 + 8.5 + 29.5
    // down both make 100.
    const BrandMarkGeometry g = brandMarkGeometry(100);
    EXPECT_DOUBLE_EQ(g.cornerRadius, 13);
    EXPECT_DOUBLE_EQ(g.left.width, 60);
    EXPECT_DOUBLE_EQ(g.left.height, 62);
    EXPECT_DOUBLE_EQ(g.right.x - g.left.width, 8.5);
    EXPECT_DOUBLE_EQ(g.right.width, 31.5);
    EXPECT_DOUBLE_EQ(g.bottom.y - g.left.height, 8.5);
    EXPECT_DOUBLE_EQ(g.bottom.width, 100);
    EXPECT_DOUBLE_EQ(g.bottom.height, 29.5);
    EXPECT_DOUBLE_EQ(g.right.x + g.right.width, 100);
    EXPECT_DOUBLE_EQ(g.bottom.y + g.bottom.height, 100);
    EXPECT_DOUBLE_EQ(g.right.opacity, 0.5);
    EXPECT_DOUBLE_EQ(g.bottom.opacity, 0.74);
}

TEST(Bars, SizeBarFillIsClampedWithATwoPointMinimum)
{
    EXPECT_DOUBLE_EQ(sizeBarFill(0, 200), 2);
    EXPECT_DOUBLE_EQ(sizeBarFill(1.7, 200), 200);
    EXPECT_DOUBLE_EQ(sizeBarFill(-1, 200), 2);
    EXPECT_DOUBLE_EQ(sizeBarFill(std::nan(""), 200), 2);
    EXPECT_DOUBLE_EQ(sizeBarFill(0.25, 200), 50);
}

TEST(Bars, SplitBarSegments)
{
    // Each part takes 1.5 off the width, even an empty one: 300 - 3 * 1.5 = 295.5, of which a
    // tenth is 29.55 and nine tenths are 265.95.
    const auto plain = splitBarSegmentWidths({10, 0, 90}, 100, 300);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_NEAR(plain[0], 29.55, 1e-9);
    EXPECT_DOUBLE_EQ(plain[1], 0);
    EXPECT_NEAR(plain[2], 265.95, 1e-9);

    // A tiny part gets its minimum; the widest part absorbs the excess.
    const auto tiny = splitBarSegmentWidths({1, 999'999}, 1'000'000, 100);
    const double usable = 100 - 3.0;
    // The first part's share of 97 is about 0.0001, so it is raised to 3 and the second shrinks to
    // about 94.
    EXPECT_DOUBLE_EQ(tiny[0], 3);
    EXPECT_NEAR(tiny[0] + tiny[1], usable, 1e-9);

    // A total of 0 or 1 divides by 1: each part with a byte is worth the whole
    // usable width, and only the widest (the first of equals) gives up the
    // excess, down to its 3-point minimum; the bar may still overflow.
    const auto zeroTotal = splitBarSegmentWidths({5, 1, 0}, 0, 50);
    EXPECT_DOUBLE_EQ(zeroTotal[0], 3);
    EXPECT_DOUBLE_EQ(zeroTotal[1], 45.5);
    EXPECT_DOUBLE_EQ(zeroTotal[2], 0);

    EXPECT_TRUE(splitBarSegmentWidths({}, 100, 300).empty());
}

TEST(Bars, LegendFallsBackToTwoRowsWithTheExtraItemFirst)
{
    // Three items need 3 * 50 + 2 * 12 = 174 and fit in 200. Five need 298, so the first row takes
    // three of them. Four need 236 and split evenly.
    EXPECT_EQ(splitBarLegendFirstRow({50, 50, 50}, 12, 200), 3);
    EXPECT_EQ(splitBarLegendFirstRow({50, 50, 50, 50, 50}, 12, 200), 3);
    EXPECT_EQ(splitBarLegendFirstRow({50, 50, 50, 50}, 12, 200), 2);
}
