/*
 * Checks the wording a removal produces, both in the receipt shown after a run and in the banner
 * shown during one. The receipt cases build a Trash::Outcome, pass it to the receipt functions and
 * compare the results with exact text. What a receipt says comes from that one record: its moved
 * and failed lists, subject, reclaimed bytes, permanent flag and enumeration error. The banner
 * cases pass plain counts instead. The paths are only strings here, so none of them has to exist.
 */
#include "screens/cleanup/common/removal_texts.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::screens::cleanup::common;

namespace {

// Failures get numbered paths and distinct reasons (f0.bin with "reason 0", f1.bin with "reason
// 1"), so a case that needs a shared reason or a particular path fills failed itself. The subject
// is not derived from the counts; each case passes one that suits it.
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
    // Both lists stay empty here, so the title has to come from enumerationError and not from a
    // count.
    Trash::Outcome unreadable = outcome(0, 0, "Trash");
    unreadable.enumerationError = "Permission denied";
    unreadable.isPermanent = true;
    // The reason holds two sentences, and the title expected below quotes just the first, up to
    // "running."
    Trash::Outcome refused = outcome(0, 0, "Chat data");
    refused.failed = {{"/usr/share/applications/chat.desktop",
                       "Chat or one of its helpers is running. Quit it first \u2014 clearing its data now would "
                       "corrupt whatever it writes on the way out."}};
    // Two failures share one reason, so the title can quote it once while the heading still counts
    // 2. With differing reasons, as outcome(0, 2) gives, the title points to the list below
    // instead.
    Trash::Outcome allSkipped = outcome(0, 0, "0 duplicates");
    allSkipped.failed = {{"/home/u/a.bin", "still present after the move"},
                         {"/home/u/b.bin", "still present after the move"}};
    // Sizes are in decimal units: 1'200'000'000 bytes reads 1.2 GB. In the mixed case 2 moved and
    // 1 failed give "2 of 3 items", which takes the place of the subject. A reclaimed size of 0 is
    // left out of the title.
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
        // Success needs something moved and nothing failed, so the run with nothing at all expects
        // false.
        EXPECT_EQ(receiptIsSuccess(c.outcome), c.success);
        EXPECT_EQ(receiptTitle(c.outcome), c.title);
        EXPECT_EQ(receiptDetail(c.outcome), c.detail);
        EXPECT_EQ(receiptFailureHeading(c.outcome), c.failureHeading);
        // The button needs a move that can still be looked at: 2 moved beside 1 failure offers it,
        // 12 deleted for good do not.
        EXPECT_EQ(receiptOffersOpenTrash(c.outcome), c.openTrash);
        EXPECT_EQ(receiptMovedHeading(c.outcome), c.outcome.isPermanent ? "Deleted:" : "Moved to the Trash:");
    }
}

// Each line of a receipt is heard with what happened to its item: emptying
// the Trash deletes for good, which is no move to the Trash.
TEST(RemovalReceiptText, EachLineIsHeardWithWhatHappenedToItsItem)
{
    struct Case {
        const char* what;
        Trash::Outcome outcome;
        std::string moved;
        std::string failed;
    };
    const Case cases[] = {
        {"moved to the Trash", outcome(3, 0), "Moved to the Trash", "Stayed where it was"},
        {"some moved, one refused", outcome(2, 1), "Moved to the Trash", "Stayed where it was"},
        {"the Trash emptied", outcome(12, 0, "12 items", 4'000'000'000, true), "Permanently deleted",
         "Not deleted, still in the Trash"},
        {"emptied but for one item", outcome(3, 1, "4 items", 0, true), "Permanently deleted",
         "Not deleted, still in the Trash"},
        {"emptying deleted nothing", outcome(0, 1, "0 items", 0, true), "Permanently deleted",
         "Not deleted, still in the Trash"},
    };
    for (const Case& c : cases) {
        // The wording follows the kind of run and not the counts, so both texts are checked even
        // where the matching list is empty.
        EXPECT_EQ(receiptMovedLineDescription(c.outcome), c.moved) << c.what;
        EXPECT_EQ(receiptFailureLineDescription(c.outcome), c.failed) << c.what;
    }
}

TEST(RemovalReceiptText, ListsTheFirstFourFailuresByNameAndCountsThemAll)
{
    const Trash::Outcome six = outcome(0, 6);
    const auto lines = receiptFailureLines(six);
    // Stops the test here on a shorter list, because lines[3] would then read past the end.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "f0.bin \u2014 reason 0");
    EXPECT_EQ(lines[3], "f3.bin \u2014 reason 3");
    EXPECT_EQ(receiptFailureHeading(six), "6 items could not be moved:");

    // A trailing slash must not leave the name empty: the last real component, Projects, is shown.
    Trash::Outcome folder = outcome(0, 0);
    folder.failed.push_back({"/home/u/Projects/", "it is open"});
    EXPECT_EQ(receiptFailureLines(folder).front(), "Projects \u2014 it is open");
}

TEST(RemovalBannerText, CountsPlainlyAndNeverDividesByZero)
{
    EXPECT_EQ(removalBannerTitle("3 duplicates", 1, 3), "Moving 3 duplicates to the Trash \u00B7 1 of 3");
    EXPECT_EQ(removalBannerTitle("1500 items", 0, 1500), "Moving 1500 items to the Trash \u00B7 0 of 1500");
    // Totals of 0 and -4 both become 1, which keeps the bar's divisor positive; a real total such
    // as 3 passes through.
    EXPECT_EQ(removalBannerBarTotal(0), 1);
    EXPECT_EQ(removalBannerBarTotal(-4), 1);
    EXPECT_EQ(removalBannerBarTotal(3), 3);
}
