#include "kit/status/status_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvalinth;
using namespace corvalinth::kit;

namespace {

Trash::Outcome outcome(int moved, int failed, std::string subject = "3 duplicates", std::int64_t reclaimed = 0,
                       bool permanent = false)
{
    Trash::Outcome o;
    for (int i = 0; i < moved; ++i)
        o.moved.push_back("/home/u/m" + std::to_string(i));
    for (int i = 0; i < failed; ++i)
        o.failed.push_back({"/home/u/dir/f" + std::to_string(i) + ".bin", "reason " + std::to_string(i)});
    o.subject = std::move(subject);
    o.reclaimed = reclaimed;
    o.isPermanent = permanent;
    return o;
}

} // namespace

// A receipt says what happened and never more: its title names what moved
// only when something did, counts what moved when some stayed, and says why
// when nothing moved.
TEST(RemovalReceiptText, TitleDetailHeadingsAndButtonsForEachKindOfRun)
{
    struct Case {
        const char* what;
        Trash::Outcome outcome;
        bool success;
        std::string title;
        std::string detail;
        std::string failureHeading;
        bool openTrash;
    };
    Trash::Outcome unreadable = outcome(0, 0, "Trash");
    unreadable.enumerationError = "Permission denied";
    unreadable.isPermanent = true;
    Trash::Outcome refused = outcome(0, 0, "Chat data");
    refused.failed = {{"/usr/share/applications/chat.desktop",
                       "Chat or one of its helpers is running. Quit it first \u2014 clearing its data now would "
                       "corrupt whatever it writes on the way out."}};
    Trash::Outcome allSkipped = outcome(0, 0, "0 duplicates");
    allSkipped.failed = {{"/home/u/a.bin", "still present after the move"},
                         {"/home/u/b.bin", "still present after the move"}};
    const Case cases[] = {
        {"three moved", outcome(3, 0, "3 duplicates", 1'200'000'000), true,
         "Moved to Trash: 3 duplicates \u00B7 1.2 GB", "Freed when the Trash is emptied.", "", true},
        {"refused up front", refused, false, "Nothing was moved: Chat or one of its helpers is running.", "",
         "1 item could not be moved:", false},
        {"every copy skipped, one reason", allSkipped, false, "Nothing was moved: still present after the move", "",
         "2 items could not be moved:", false},
        {"every item failed, each its own way", outcome(0, 2), false,
         "Nothing was moved: 2 items stayed, each for the reason below", "", "2 items could not be moved:", false},
        {"one failure beside moves", outcome(2, 1, "3 duplicates", 3'000'000), false,
         "Moved to Trash: 2 of 3 items \u00B7 3.0 MB", "Freed when the Trash is emptied.",
         "1 item could not be moved:", true},
        {"emptying", outcome(12, 0, "12 items", 4'000'000'000, true), true, "Deleted: 12 items \u00B7 4.0 GB",
         "Cannot be undone.", "", false},
        {"emptying with only a failure", outcome(0, 1, "0 items", 0, true), false, "Nothing was deleted: reason 0", "",
         "1 item could not be deleted:", false},
        {"unreadable Trash", unreadable, false, "The Trash could not be read: Permission denied",
         "Nothing was deleted.", "", false},
        {"empty subject, nothing reclaimed", outcome(1, 0, ""), true, "Moved to Trash: Selection",
         "Freed when the Trash is emptied.", "", true},
        {"nothing at all", outcome(0, 0, "Trash"), false, "Nothing was moved", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(receiptIsSuccess(c.outcome), c.success);
        EXPECT_EQ(receiptTitle(c.outcome), c.title);
        EXPECT_EQ(receiptDetail(c.outcome), c.detail);
        EXPECT_EQ(receiptFailureHeading(c.outcome), c.failureHeading);
        EXPECT_EQ(receiptOffersOpenTrash(c.outcome), c.openTrash);
        EXPECT_EQ(receiptMovedHeading(c.outcome), c.outcome.isPermanent ? "Deleted:" : "Moved to the Trash:");
    }
}

TEST(RemovalReceiptText, ListsTheFirstFourFailuresByNameAndCountsThemAll)
{
    const Trash::Outcome six = outcome(0, 6);
    const auto lines = receiptFailureLines(six);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "f0.bin \u2014 reason 0");
    EXPECT_EQ(lines[3], "f3.bin \u2014 reason 3");
    EXPECT_EQ(receiptFailureHeading(six), "6 items could not be moved:");

    Trash::Outcome folder = outcome(0, 0);
    folder.failed.push_back({"/home/u/Projects/", "it is open"});
    EXPECT_EQ(receiptFailureLines(folder).front(), "Projects \u2014 it is open");
}

TEST(RemovalBannerText, CountsPlainlyAndNeverDividesByZero)
{
    EXPECT_EQ(removalBannerTitle("3 duplicates", 1, 3), "Moving 3 duplicates to the Trash \u00B7 1 of 3");
    EXPECT_EQ(removalBannerTitle("1500 items", 0, 1500), "Moving 1500 items to the Trash \u00B7 0 of 1500");
    EXPECT_EQ(removalBannerBarTotal(0), 1);
    EXPECT_EQ(removalBannerBarTotal(-4), 1);
    EXPECT_EQ(removalBannerBarTotal(3), 3);
}

TEST(ScanCardText, RateWaitsForTheFirstFifthOfASecondAndStallNoticeCounts)
{
    EXPECT_EQ(scanRate(5000, 0.1), 0);
    EXPECT_EQ(scanRate(5000, 0.2), 0);
    EXPECT_EQ(scanRate(5000, 0.25), 20000);
    EXPECT_EQ(scanRate(1000, 3.0), 333); // truncated, not rounded
    EXPECT_EQ(scanRate(1000, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(scanRateText(0, 0.05), "0/s");
    EXPECT_EQ(stalledFoldersNotice(1), "1 folder stopped responding \u2014 skipped and marked unreadable");
    EXPECT_EQ(stalledFoldersNotice(5), "5 folders stopped responding \u2014 skipped and marked unreadable");
}

TEST(WorkingTrack, FillIsClampedAndAlwaysShowsADot)
{
    EXPECT_DOUBLE_EQ(workingTrackFill(0.0, 300, 6), 6);
    EXPECT_DOUBLE_EQ(workingTrackFill(1.4, 300, 6), 300);
    EXPECT_DOUBLE_EQ(workingTrackFill(-1.0, 300, 6), 6);
    EXPECT_DOUBLE_EQ(workingTrackFill(std::nan(""), 300, 6), 6);
    EXPECT_DOUBLE_EQ(workingTrackFill(0.5, 300, 6), 150);
}

TEST(WorkingTrack, SpokenPercentIsWholeHeldAndRoundedDown)
{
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
    setenv("LC_ALL", "en_US.UTF-8", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = selectionCountText(c.count, c.noun);
        if (c.count == 1500 && text == "1500 items")
            continue; // the machine has no en_US locale: grouping is the locale's to decide
        EXPECT_EQ(text, c.text);
    }
    unsetenv("LC_ALL");
    EXPECT_EQ(moveToTrashHelp("copy"),
              "Move the selected copies to the Trash (Ctrl+Delete). You can put them back from your file manager.");
}

TEST(ProductMark, VersionTextsAndTileGeometry)
{
    EXPECT_EQ(lockupVersionText("1.4.0"), "1.4");
    EXPECT_EQ(lockupVersionText("2.0"), "2");
    EXPECT_EQ(lockupVersionText("1.0.0"), "1.0");
    EXPECT_EQ(lockupVersionText("1.4"), "1.4");
    EXPECT_EQ(lockupVersionText(""), "\u2014");
    EXPECT_EQ(lockupAccessibleName("1.4.0"), "Corvalinth 1.4.0");
    EXPECT_EQ(lockupHelp("1.4.0", "57"), "Corvalinth 1.4.0 (57)");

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
    const auto plain = splitBarSegmentWidths({10, 0, 90}, 100, 300);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_NEAR(plain[0], 29.55, 1e-9);
    EXPECT_DOUBLE_EQ(plain[1], 0);
    EXPECT_NEAR(plain[2], 265.95, 1e-9);

    // A tiny part gets its minimum; the widest part absorbs the excess.
    const auto tiny = splitBarSegmentWidths({1, 999'999}, 1'000'000, 100);
    const double usable = 100 - 3.0;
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
    EXPECT_EQ(splitBarLegendFirstRow({50, 50, 50}, 12, 200), 3);
    EXPECT_EQ(splitBarLegendFirstRow({50, 50, 50, 50, 50}, 12, 200), 3);
    EXPECT_EQ(splitBarLegendFirstRow({50, 50, 50, 50}, 12, 200), 2);
}

TEST(TrashRow, TextsForUnreadableFullAndEmpty)
{
    const Trash::Contents unreadable{0, 0, true};
    const Trash::Contents one{1, 2'000'000, false};
    const Trash::Contents empty{0, 0, false};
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
