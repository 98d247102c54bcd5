/*
 * Fixes the rules that turn raw scan numbers into what the user sees: age texts, size limits, the
 * Apple id test, and what is ticked and totalled. No folder is scanned; findings are filled in by
 * hand and the scanner's static functions get fixed values. A timestamp becomes a day count
 * through `daysSince`, and the texts and the ticking of node_modules folders work from such
 * counts. `Results` then combines them with tier, identity, licences and removability.
 */
#include "cleanup/junk/dev_junk_scanner.h"
#include "cleanup/junk/junk_finding.h"

#include <gtest/gtest.h>

using namespace corvalinth;

// Months are whole 30-day blocks and years whole 365-day blocks, both rounded down: 59 days is 1
// month, 364 is 12 months, and 365 switches to 1 year. A negative age, from a time in the future,
// reads as today, and an unknown age gives no text at all.
TEST(JunkFinding, AgeTextAtEachBoundary)
{
    struct Case {
        std::optional<int> days;
        std::optional<std::string> text;
    } cases[] = {
        {std::nullopt, std::nullopt},     {-3, "changed today"},         {0, "changed today"},
        {1, "changed yesterday"},         {2, "changed 2 days ago"},     {29, "changed 29 days ago"},
        {30, "unchanged for 1 month"},    {59, "unchanged for 1 month"}, {60, "unchanged for 2 months"},
        {364, "unchanged for 12 months"}, {365, "unchanged for 1 year"}, {729, "unchanged for 1 year"},
        {730, "unchanged for 2 years"},
    };
    for (const auto& c : cases) {
        JunkFinding f;
        f.daysSinceTouched = c.days;
        EXPECT_EQ(f.ageText(), c.text) << (c.days ? std::to_string(*c.days) : "none");
    }
}

// The short form stays in months past a year: 400 / 30 gives "13mo". The project half changes from
// "edited" to "unchanged for" at 30 days. An incomplete check replaces that half altogether, so
// the 0 days in the first row are not shown as "edited today".
TEST(JunkFinding, NodeModulesDetailText)
{
    struct Case {
        int installed, project;
        bool complete;
        const char* text;
    } cases[] = {
        {29, 0, false, "installed 29d ago · project activity not fully checked"},
        {30, 0, true, "installed 1mo ago · project edited today"},
        {0, 45, true, "installed 0d ago · project unchanged for 1mo"},
        {400, 1, true, "installed 13mo ago · project edited 1d ago"},
        {5, 29, true, "installed 5d ago · project edited 29d ago"},
        {5, 30, true, "installed 5d ago · project unchanged for 1mo"},
    };
    for (const auto& c : cases) {
        NodeModulesFinding n;
        n.daysSinceTouched = c.installed;
        n.projectDaysSinceTouched = c.project;
        n.projectActivityComplete = c.complete;
        EXPECT_EQ(n.detailText(), c.text);
    }
}

TEST(DevJunkScannerRules, DaysSinceTruncatesAndNeverGoesNegative)
{
    // A fixed clock makes the edges exact to the second: 86,399 seconds ago is still 0 days and
    // 86,400 is 1. Zero and negative times count as unknown, while a time three days ahead is held
    // at 0.
    const std::int64_t now = 1'800'000'000;
    struct Case {
        std::int64_t time;
        std::optional<int> days;
    } cases[] = {
        {0, std::nullopt},           {-5, std::nullopt},
        {now + 86'400 * 3, 0},       {now, 0},
        {now - 86'399, 0},           {now - 86'400, 1},
        {now - 86'400 * 29 - 5, 29}, {now - 86'400 * 30, 30},
        {now - 86'400 * 365, 365},   {now - 86'400LL * 730 - 86'399, 730},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevJunkScanner::daysSince(c.time, now), c.days) << c.time;
}

TEST(DevJunkScannerRules, SizeThresholds)
{
    struct Case {
        const char* what;
        // A plain function pointer lets one loop run all three rules. `keepsReviewItem` takes its
        // minimum as a second argument, so lambdas without captures wrap it to fit.
        bool (*keeps)(std::int64_t);
        std::int64_t bytes;
        bool kept;
    } cases[] = {
        {"node_modules", DevJunkScanner::keepsNodeModules, 10'000'000, false},
        {"node_modules", DevJunkScanner::keepsNodeModules, 10'000'001, true},
        {"candidate", DevJunkScanner::keepsCandidate, 49'999'999, false},
        {"candidate", DevJunkScanner::keepsCandidate, 50'000'000, true},
        {"review", [](std::int64_t b) { return DevJunkScanner::keepsReviewItem(b, DevJunkScanner::kReviewMinimum); },
         499'999'999, false},
        {"review", [](std::int64_t b) { return DevJunkScanner::keepsReviewItem(b, DevJunkScanner::kReviewMinimum); },
         500'000'000, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.keeps(c.bytes), c.kept) << c.what << " " << c.bytes;
}

// Letter case is ignored and a leading "group." is accepted, but "com.apple" has to end at a dot
// or at the end of the id, which keeps "com.applesauce.app" out.
TEST(DevJunkScannerRules, AppleIdentifiers)
{
    struct Case {
        const char* owner;
        bool apple;
    } cases[] = {
        {"com.apple", true},           {"COM.Apple.Safari", true}, {"group.com.apple.notes", true},
        {"com.applesauce.app", false}, {"org.gnome.Maps", false},  {"com.apple", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevJunkScanner::isAppleIdentifier(c.owner), c.apple) << c.owner;
}

TEST(DevJunkScannerResults, PreselectionAndTotals)
{
    DevJunkScanner::Results r;
    EXPECT_TRUE(r.nodeModulesSearchWasComplete);
    EXPECT_FALSE(r.searchedByConvention);
    // Removable and with an identity by default, so that tier or licence alone decides unless a
    // case below changes more.
    auto finding = [](std::string id, JunkTier tier, std::int64_t size, bool licence) {
        JunkFinding f;
        f.id = std::move(id);
        f.tier = tier;
        f.size = size;
        f.removable = true;
        f.identity = FileIdentity{1, 2};
        if (licence)
            f.licences = {"/h/x/app.lic"};
        return f;
    };
    r.findings = {finding("a", JunkTier::safe, 100, false), finding("b", JunkTier::safe, 200, true),
                  finding("c", JunkTier::caution, 400, false), finding("d", JunkTier::review, 800, false)};
    auto nm = [](int installed, int project, bool complete, std::int64_t size) {
        NodeModulesFinding n;
        n.daysSinceTouched = installed;
        n.projectDaysSinceTouched = project;
        n.projectActivityComplete = complete;
        n.size = size;
        n.identity = FileIdentity{1, 3};
        return n;
    };
    // Ticking needs both ages to be at least 90 days and a complete activity check. The second and
    // third miss by one day on one side and the fourth was not fully checked, which leaves only
    // the first, with 1,000 bytes.
    r.nodeModules = {nm(90, 90, true, 1'000), nm(89, 200, true, 2'000), nm(200, 89, true, 4'000),
                     nm(90, 90, false, 8'000)};
    JunkFinding removable = finding("discovered:/x", JunkTier::review, 16'000, false);
    JunkFinding held = removable;
    held.id = "discovered:/y";
    held.removable = false;
    r.candidates = {removable, held};
    r.reviewItems = {finding("review:downloads", JunkTier::review, 64'000, false)};

    // "b" is safe but holds a licence, and "c" and "d" are in higher tiers, so "a" alone is left.
    EXPECT_EQ(r.preselectedIDs(), (std::set<std::string>{"a"}));

    // A safe finding that may not be moved (a link on its route, or no
    // identity recorded to re-check before the move) is never ticked ahead.
    JunkFinding linked = finding("linked", JunkTier::safe, 1, false);
    linked.removable = false;
    JunkFinding unstamped = finding("unstamped", JunkTier::safe, 1, false);
    unstamped.identity.reset();
    DevJunkScanner::Results held2;
    held2.findings = {linked, unstamped};
    EXPECT_TRUE(held2.preselectedIDs().empty());
    // Nor do they, or a node_modules folder without an identity, count in
    // either total: the move would refuse them.
    held2.nodeModules = {nm(90, 90, true, 4'000)};
    held2.nodeModules[0].identity.reset();
    EXPECT_EQ(held2.preselectedBytes(), 0);
    EXPECT_EQ(held2.totalBytes(), 0);
    // "b" holds a licence-like file: not ticked, so not counted as ticked.
    EXPECT_EQ(r.preselectedBytes(), 100 + 1'000);
    // The 15,000 is all four node_modules folders, ticked or not, and 16,000 is the removable
    // candidate; the sum is 32,500. The held candidate and the 64,000-byte review item stay out.
    EXPECT_EQ(r.totalBytes(), 100 + 200 + 400 + 800 + 15'000 + 16'000);
}
