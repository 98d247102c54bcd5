/*
 * Checks the rules that turn ReclaimFacts into the reclaim column's texts, figure, buttons and
 * legend. Each test builds its facts by hand, usually from idleFacts over emptySummary, marks
 * sources with measure and compares what the rule functions return for them. The tests share no
 * state and can run in any order. Within a test the facts are often changed step by step, so a
 * later expectation can depend on the measure calls above it.
 */
#include "screens/understand/overview/reclaim_rules.h"
#include "storage/format/size_format.h"
#include "tests/screens/understand/overview/overview_test_support.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::overview {
namespace {

using testing::emptySummary;
using testing::GB;
using testing::measure;

// Idle, no tree, every measurement still possible.
ReclaimFacts idleFacts(model::Reclaimable summary)
{
    // The summary arrives by value, so a caller can pass the same fixture several times and change
    // the returned copy freely.
    ReclaimFacts f;
    f.summary = std::move(summary);
    f.canRescanJunk = true;
    // This flag does not mark duplicates as measured: explanation still counts them among the
    // sources left.
    f.canFindDuplicates = false; // needs a tree
    return f;
}

// Copies the strings, so the result stays valid when the bar passed in is a temporary from
// actionBar.
std::vector<std::string> labels(const std::vector<ActionButton>& bar)
{
    std::vector<std::string> out;
    for (const auto& b : bar)
        out.push_back(b.label);
    return out;
}

// Runs the three text rules on the same facts, row by row, so a change that moves one text out of
// step with the others shows up.
TEST(ReclaimColumn, HeadlineKickerAndExplanationForEachCase)
{
    struct Case {
        const char* what;
        ReclaimFacts facts;
        std::string headline, kicker, explanation;
    };
    model::Reclaimable nothing = emptySummary(); // an unreadable Trash: nothing measured
    model::Reclaimable emptyTrash = emptySummary();
    // Measured with zero bytes is a different state from not measured: three of the four sources
    // that count in the total are left, where nothing has all four.
    measure(emptyTrash, "trash");
    model::Reclaimable twoGBTrash = emptySummary();
    measure(twoGBTrash, "trash", 2 * GB);
    model::Reclaimable onlyReview = emptySummary();
    // Review bytes with no safe ones select the "worth a look" headline. Leftovers and Trash are
    // measured, so caches and duplicates make up the "2 sources" in the text.
    measure(onlyReview, "leftovers", 0, 0, 3 * GB);
    measure(onlyReview, "trash");

    ReclaimFacts measuring = idleFacts(emptyTrash);
    // While something is being measured, "Still measuring…" takes the place of the count of
    // sources left, although three are still unmeasured here.
    measuring.measuringAnything = true;
    // After caches and leftovers only duplicates is left, which checks the singular "1 source is".
    ReclaimFacts oneLeft = idleFacts(emptyTrash);
    measure(oneLeft.summary, "caches");
    measure(oneLeft.summary, "leftovers");
    // Copied before duplicates is marked, so oneLeft keeps its one open source while this copy
    // reaches "All measured".
    ReclaimFacts allDone = oneLeft;
    measure(allDone.summary, "duplicates");
    // Another disk is measured while the home's Trash and caches lie on the
    // home's disk: the column speaks of this disk and names the rest apart.
    ReclaimFacts allDoneHomeElsewhere = allDone;
    // Bytes on other disks only add a closing sentence. Headline and kicker stay those of allDone,
    // and 23'000'000 reads "23 MB" because units are steps of 1000.
    allDoneHomeElsewhere.elsewhere = 23'000'000;
    ReclaimFacts trashHereCachesElsewhere = idleFacts(twoGBTrash);
    trashHereCachesElsewhere.elsewhere = 64'000'000;
    ReclaimFacts measuringHomeElsewhere = measuring;
    measuringHomeElsewhere.elsewhere = 23'000'000;

    const Case cases[] = {
        {"nothing measured", idleFacts(nothing), "Not measured yet", "See what you can get back",
         "Measure caches, duplicates and apps to see what can go."},
        // The Trash is measured from the start: that alone is not "All measured".
        {"a readable empty Trash", idleFacts(emptyTrash), "Not measured yet", "See what you can get back",
         "Nothing measured so far can be cleared. 3 sources are not measured yet."},
        {"2 GB in the Trash", idleFacts(twoGBTrash), "Ready to clear now", "See what you can get back",
         "Rebuilds by itself or is a spare copy. Nothing moves until you confirm. 3 sources are not measured yet."},
        {"only review bytes", idleFacts(onlyReview), "Found, worth a look first", "See what you can get back",
         "Each item costs a download or holds data. Read what it is before removing it. 2 sources are not measured "
         "yet."},
        {"measuring caches", measuring, "Measuring", "Looking for space\u2026",
         "Nothing measured so far can be cleared. Still measuring\u2026"},
        {"one source left", oneLeft, "Not measured yet", "See what you can get back",
         "Nothing measured so far can be cleared. 1 source is not measured yet."},
        {"every source measured, nothing found", allDone, "All measured", "Nothing to clear",
         "Nothing measured so far can be cleared."},
        {"nothing on this disk, the home's on another", allDoneHomeElsewhere, "All measured", "Nothing to clear",
         "Nothing measured so far can be cleared. Another 23 MB can be freed on other disks."},
        {"2 GB on this disk, more on another", trashHereCachesElsewhere, "Ready to clear now",
         "See what you can get back",
         "Rebuilds by itself or is a spare copy. Nothing moves until you confirm. 3 sources are not measured yet. "
         "Another 64 MB can be freed on other disks."},
        {"measuring, the home's on another disk", measuringHomeElsewhere, "Measuring", "Looking for space\u2026",
         "Nothing measured so far can be cleared. Still measuring\u2026 Another 23 MB can be freed on other disks."},
    };
    // EXPECT lets the loop go on after a mismatch, and the row's text in the message tells which
    // case failed.
    for (const Case& c : cases) {
        EXPECT_EQ(headline(c.facts), c.headline) << c.what;
        EXPECT_EQ(kicker(c.facts), c.kicker) << c.what;
        EXPECT_EQ(explanation(c.facts), c.explanation) << c.what;
    }
}

TEST(ReclaimColumn, ScanningSentenceNamesTheFolderBeingMeasured)
{
    ReclaimFacts f = idleFacts(emptySummary());
    // Scanning alone is enough for the "Measuring" headline checked at the end; measuringAnything
    // is not set here.
    f.scanning = true;
    f.filesSeen = 12345;
    // The expected count goes through formatCount because digit grouping depends on the locale.
    EXPECT_EQ(explanation(f), "Measuring your home folder \u00b7 " + formatCount(12345) + " files so far");
    f.folder = ScannedFolder::wholeDisk;
    EXPECT_EQ(explanation(f), "Measuring the whole disk \u00b7 " + formatCount(12345) + " files so far");
    f.folder = ScannedFolder::other;
    // The folder's name is read for this kind of folder; the two before it have fixed wording.
    f.folderName = "Projects";
    EXPECT_EQ(explanation(f), "Measuring Projects \u00b7 " + formatCount(12345) + " files so far");
    EXPECT_EQ(headline(f), "Measuring");
}

TEST(ReclaimColumn, FigureSplitsIntoNumberAndUnit)
{
    // The extra parentheses keep the preprocessor from splitting the braced value at its comma.
    // 2.0 keeps a decimal, while 12.3 billion bytes drop theirs and read "12".
    EXPECT_EQ(splitFigure(2 * GB), (SplitFigure{"2.0", "GB"}));
    EXPECT_EQ(splitFigure(12'300'000'000), (SplitFigure{"12", "GB"}));
    EXPECT_EQ(splitFigure(999), (SplitFigure{"999", "B"}));
    model::Reclaimable s = emptySummary();
    measure(s, "leftovers", 0, 0, 3 * GB);
    EXPECT_EQ(shownFigure(s), 3 * GB);
    // The figure falls from 3 GB to 1 GB rather than rising to 4 GB: review bytes are not added
    // once safe ones exist.
    measure(s, "trash", 1 * GB);
    EXPECT_EQ(shownFigure(s), 1 * GB) << "safe bytes win when there are any";
}

TEST(ReclaimColumn, FocusSourcePrefersSafeBytesAndKeepsTheEarlierOnTies)
{
    struct Case {
        const char* what;
        // Each entry holds id, safe, rebuilds and review bytes, in the order measure takes them.
        std::vector<std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>> measured;
        std::string focus;
    } cases[] = {
        {"tie on safe keeps caches", {{"caches", 5 * GB, 0, 0}, {"duplicates", 5 * GB, 0, 0}}, "caches"},
        {"more safe wins", {{"caches", 1 * GB, 9 * GB, 0}, {"trash", 2 * GB, 0, 0}}, "trash"},
        {"no safe: most bytes", {{"caches", 0, 2 * GB, 0}, {"leftovers", 0, 0, 3 * GB}}, "leftovers"},
        {"only review", {{"leftovers", 0, 0, 3 * GB}}, "leftovers"},
        {"nothing", {{"caches", 0, 0, 0}, {"trash", 0, 0, 0}}, ""},
    };
    // Safe bytes are compared before totals: caches with 1 GB safe and 9 GB rebuilds loses to a
    // Trash with 2 GB safe. Without safe bytes, 3 GB of review beats 2 GB of rebuilds.
    for (const Case& c : cases) {
        model::Reclaimable s = emptySummary();
        for (const auto& [id, safe, rebuilds, review] : c.measured)
            measure(s, id, safe, rebuilds, review);
        const auto focus = focusSource(s);
        // No focus is compared as an empty id, which the "nothing" row expects although two of its
        // sources are measured.
        EXPECT_EQ(focus ? focus->id : "", c.focus) << c.what;
    }
    // Sources that do not count in the total are never the focus.
    model::Reclaimable s = emptySummary();
    measure(s, "candidates", 0, 9 * GB);
    EXPECT_FALSE(focusSource(s));
}

TEST(ReclaimColumn, ActionBarCases)
{
    // No tree, idle: scan first, and measure the rest while anything is left.
    ReclaimFacts f = idleFacts(emptySummary());
    // The second button depends on what can still be started, not on what the summary shows as
    // measured: caches and apps are both open here.
    EXPECT_EQ(labels(actionBar(f)), (std::vector<std::string>{"Scan Home Folder", "Measure the rest"}));
    EXPECT_TRUE(actionBar(f)[0].primary);
    EXPECT_EQ(actionBar(f)[1].help, "");
    // With caches and apps closed as well as duplicates, nothing can be started, so the button
    // goes although no source is measured.
    f.canRescanJunk = false;
    f.appsScanningOrDone = true;
    EXPECT_EQ(labels(actionBar(f)), (std::vector<std::string>{"Scan Home Folder"}));

    // With a tree, the focus source's button; safe bytes say "Clear …".
    ReclaimFacts trash = idleFacts(emptySummary());
    measure(trash.summary, "trash", 2 * GB);
    trash.hasTree = true;
    auto bar = actionBar(trash);
    // ASSERT ends the test on a wrong size, before the lines below index past the end.
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].label, "Clear 2.0 GB\u2026");
    EXPECT_EQ(bar[0].help, "Open Trash (this computer): 2.0 GB safe to free, ticked for you");
    EXPECT_EQ(bar[0].action, ReclaimAction::openFocus);
    EXPECT_EQ(bar[0].sourceID, "trash");
    EXPECT_EQ(bar[1].label, "Measure the rest");
    EXPECT_FALSE(bar[1].primary);
    EXPECT_EQ(bar[1].help, "Measure caches, duplicates and apps together. Nothing is removed.");

    // Only review bytes: the review label and "to look at".
    ReclaimFacts review = idleFacts(emptySummary());
    measure(review.summary, "leftovers", 0, 0, 3 * GB);
    review.scanning = true; // a running scan already uses the focus rule
    bar = actionBar(review);
    EXPECT_EQ(bar[0].label, "Review leftovers");
    EXPECT_EQ(bar[0].help, "Open App leftovers: 3.0 GB to look at");

    // No focus: "Measure the rest" becomes the primary button, or nothing.
    ReclaimFacts none = idleFacts(emptySummary());
    // A tree with nothing measured leaves no focus source, so there is no button to open one.
    none.hasTree = true;
    bar = actionBar(none);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_TRUE(bar[0].primary);
    none.canRescanJunk = false;
    none.appsScanningOrDone = true;
    EXPECT_TRUE(actionBar(none).empty());

    // A failed application measurement can be started again.
    ReclaimFacts failed = idleFacts(emptySummary());
    failed.canRescanJunk = false;
    failed.appsScanningOrDone = false;
    EXPECT_TRUE(moreToMeasure(failed));
    // Caches and duplicates cannot be started, so the one true flag stands for the apps.
    EXPECT_EQ(measureRestPlan(failed), (MeasurePlan{false, false, true}));
}

TEST(ReclaimColumn, ReviewLabels)
{
    // The Trash is opened rather than reviewed, and candidates gets the bare word without a source
    // name.
    const std::pair<std::string, std::string> cases[] = {{"caches", "Review caches"},
                                                         {"duplicates", "Review duplicates"},
                                                         {"leftovers", "Review leftovers"},
                                                         {"trash", "Open Trash"},
                                                         {"candidates", "Review"}};
    for (const auto& [id, label] : cases)
        EXPECT_EQ(reviewLabel(id), label);
}

TEST(ReclaimColumn, LegendOnlyForMixedCosts)
{
    model::Reclaimable s = emptySummary();
    measure(s, "caches", 1 * GB);
    EXPECT_TRUE(legend(s).empty()) << "safe alone";
    // One byte of another cost is enough for an entry. The safe bytes are passed again because
    // measure overwrites a source's figures instead of adding to them.
    measure(s, "caches", 1 * GB, 1);
    auto entries = legend(s);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, "Rebuildable");
    EXPECT_EQ(entries[0].subtitle, "Re-downloads when needed");
    EXPECT_EQ(entries[0].figure, "1 B");
    // The review entry comes after the rebuildable one, and safe bytes get no entry of their own.
    measure(s, "leftovers", 0, 0, 2 * GB);
    entries = legend(s);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].title, "Worth a look");
    EXPECT_EQ(entries[1].help, "Worth a look: 2.0 GB. Open it to see what each item costs to remove.");

    model::Reclaimable reviewOnly = emptySummary();
    measure(reviewOnly, "leftovers", 0, 0, 3 * GB);
    EXPECT_TRUE(legend(reviewOnly).empty()) << "nothing safe";
}

TEST(ReclaimColumn, LegendOpensTheScreenHoldingTheMost)
{
    model::Reclaimable s = emptySummary();
    // Without measured bytes there is no largest source, yet a screen to open is still returned.
    EXPECT_EQ(paneOfLargest(s, CostClass::review), "devJunk") << "nothing measured";
    measure(s, "caches", 0, 1 * GB, 2 * GB);
    measure(s, "leftovers", 0, 0, 3 * GB);
    EXPECT_EQ(paneOfLargest(s, CostClass::review), "apps");
    // Each cost class is compared by itself: leftovers holds more in all, but none of it rebuilds,
    // so caches wins with 1 GB.
    EXPECT_EQ(paneOfLargest(s, CostClass::rebuilds), "devJunk");
    // Replaces the 3 GB, so both sources now hold 2 GB of review bytes and list order decides.
    measure(s, "leftovers", 0, 0, 2 * GB);
    EXPECT_EQ(paneOfLargest(s, CostClass::review), "devJunk") << "a tie keeps the earlier source";
}

} // namespace
} // namespace corvalinth::screens::understand::overview
