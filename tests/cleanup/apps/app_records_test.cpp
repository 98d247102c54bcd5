/*
 * Checks the sentences, risk tiers and totals that the app records derive from their own fields.
 * Records are filled in by hand, so no disk scan or running process is involved. The wording tests
 * walk tables of inputs placed on both sides of each threshold, and the last test builds one app
 * from three support items to see how it sorts and sums them.
 */
#include "cleanup/apps/app_records.h"

#include <gtest/gtest.h>

using namespace corvalinth;

TEST(AppRecords, LastUsedText)
{
    InstalledApp app;
    // Being in use beats any day count, so 400 days with a running app still reads "in use now".
    // Months are whole 30-day blocks and years whole 365-day blocks, rounded down: 45 days gives
    // 1mo, 364 gives 12mo, and 365 switches to 1y.
    struct Case {
        std::optional<int> days;
        bool running;
        const char* text;
    } cases[] = {
        {400, true, "in use now"},   {std::nullopt, false, "no record of use"},
        {0, false, "used today"},    {1, false, "used yesterday"},
        {29, false, "used 29d ago"}, {30, false, "used 1mo ago"},
        {45, false, "used 1mo ago"}, {364, false, "used 12mo ago"},
        {365, false, "used 1y ago"}, {400, false, "used 1y ago"},
        {730, false, "used 2y ago"},
    };
    for (const auto& c : cases) {
        app.lastUsedDays = c.days;
        app.isRunning = c.running;
        // A missing day count prints as -1 in a failure message, which keeps it distinct from 0,
        // used today.
        EXPECT_EQ(app.lastUsedText(), c.text) << c.days.value_or(-1);
    }
}

TEST(AppRecords, LeftoverAgeText)
{
    // Uses the same 30 and 365 day steps, but spells the units out, so 1 and 2 need different
    // forms: 59 days is "1 month", 60 is "2 months".
    struct Case {
        int days;
        const char* text;
    } cases[] = {{0, "touched today"},      {1, "untouched 1 day"},     {29, "untouched 29 days"},
                 {59, "untouched 1 month"}, {60, "untouched 2 months"}, {364, "untouched 12 months"},
                 {365, "untouched 1 year"}, {730, "untouched 2 years"}};
    for (const auto& c : cases) {
        Leftover l;
        l.daysSinceTouched = c.days;
        EXPECT_EQ(l.ageText(), c.text) << c.days;
    }
}

TEST(AppRecords, RemovalNoteAndRemovability)
{
    InstalledApp app;
    EXPECT_EQ(app.removalNote(), "Moves the app and every support file to the Trash");
    EXPECT_TRUE(app.canBeRemoved());
    app.isSelf = true;
    EXPECT_EQ(app.removalNote(), "Corvalinth never removes its own files from inside itself. Drag Corvalinth to the "
                                 "Trash in your file manager instead.");
    EXPECT_FALSE(app.canBeRemoved());
    app.isSystemApp = true; // the system sentence wins over the self sentence
    EXPECT_EQ(app.removalNote(), "System apps can't be removed this way — remove them with your software manager.");
    EXPECT_FALSE(app.canBeRemoved());
}

TEST(AppRecords, TiersAndSharedItems)
{
    struct Case {
        const char* category;
        JunkTier tier;
        const char* consequence;
    } cases[] = {
        {"Caches", JunkTier::safe, "Rebuilt as the app runs."},
        {"Launch Agent", JunkTier::caution, "Stops the app starting at login."},
        {"Configuration", JunkTier::review, "Every setting you have changed."},
        {"Container", JunkTier::review, "The app's own storage — documents included."},
        {"Application Support", JunkTier::review, "Settings and data the app expects to find."},
        {"State", JunkTier::review, "History and session state the app restores at its next start."},
        {"Something", JunkTier::review, "Not recognised, so it is left for you to judge."},
    };
    for (const auto& c : cases) {
        auto [tier, consequence] = SupportItem::tierAndConsequence(c.category, {});
        EXPECT_EQ(tier, c.tier) << c.category;
        EXPECT_EQ(consequence, c.consequence) << c.category;
    }
    // A licence file outranks the category: Caches alone is safe, but with a key inside it moves
    // to review and the sentence changes too.
    auto licensed = SupportItem::tierAndConsequence("Caches", {"/x/licence.key"});
    EXPECT_EQ(licensed.first, JunkTier::review);
    EXPECT_EQ(licensed.second, "Holds what looks like a licence key.");

    InstalledApp app;
    // The last value separates own from shared: 1 for /a and /c, 2 for /b.
    SupportItem safeOwn{"/a", "Caches", 10, {}, {}, 0, JunkTier::safe, "", 1};
    SupportItem safeShared{"/b", "Caches", 20, {}, {}, 0, JunkTier::safe, "", 2};
    SupportItem reviewOwn{"/c", "Configuration", 30, {}, {"/c/lic"}, 1, JunkTier::review, "", 1};
    app.supportItems = {reviewOwn, safeShared, safeOwn};
    app.bundleSize = 5;
    EXPECT_EQ(app.removableSupportItems().size(), 2u);
    // Preselection needs an item that is both unshared and safe, which leaves /a. The assert stops
    // the test before the index below could read an empty list.
    ASSERT_EQ(app.preselectedSupportItems().size(), 1u);
    EXPECT_EQ(app.preselectedSupportItems()[0].path, "/a");
    ASSERT_EQ(app.sharedSupportItems().size(), 1u);
    EXPECT_EQ(app.licencesInRemovableItems(), std::vector<std::string>{"/c/lic"});
    EXPECT_TRUE(app.isPartlyUnreadable());
    // The total counts shared items too: 5 for the bundle plus 10, 20 and 30.
    EXPECT_EQ(app.totalBytes(), 65);
}
