/*
 * Checks the line of text under each pane's title, and the wording of ages such as "3 hours ago".
 * Every subtitle case starts from the same base facts, changes a few fields through a lambda, and
 * compares the whole string paneSubtitle returns. Counts depend on the process's locale, so the
 * big table keeps to counts that read the same under "C", and grouping is checked separately under
 * a locale that has it. Time is a fixed number passed in, so the ages don't depend on the clock.
 */
#include "app/pane_subtitle.h"
#include "kit/text/relative_time.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

using namespace corvalinth::app;

namespace {
// Seconds; the fixed present that the restored scans and the relative times below are measured
// from.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kHour = 3600;

// Base facts for one pane; fields not set here keep the defaults of SubtitleFacts. The home folder
// lets paths be shortened to "~", and the minimum size shows up as "10 MB" in the Duplicates
// texts.
SubtitleFacts on(const std::string& pane)
{
    SubtitleFacts facts;
    facts.pane = pane;
    facts.now = kNow;
    facts.home = "/home/ada";
    facts.duplicateMinimumSize = 10'000'000;
    return facts;
}

struct Case {
    const char* name;
    SubtitleFacts facts;
    std::string expected;
};

// The change runs after the base facts are filled in, so a case can override them, as one
// Duplicates case does with the minimum size.
template <typename Change>
SubtitleFacts with(const std::string& pane, Change change)
{
    SubtitleFacts facts = on(pane);
    change(facts);
    return facts;
}
} // namespace

// The test process runs in the C locale: counts carry no separator there, so
// the grouped counts below are checked in their own test.
TEST(PaneSubtitle, EveryPaneInEveryState)
{
    const std::vector<Case> cases = {
        // Overview
        {"overview scanning home",
         with("overview",
              [](auto& f) {
                  f.scanState = MeasureState::scanning;
                  // Equal to facts.home, so the text says "your home folder" rather than "~".
                  f.scanningPath = "/home/ada";
                  // Set to show that a running scan wins: "5 B ready to clear" must not appear.
                  f.reclaimableSafe = 5;
              }),
         "Measuring your home folder\u2026"},
        {"overview scanning whole disk",
         with("overview",
              [](auto& f) {
                  f.scanState = MeasureState::scanning;
                  f.scanningPath = "/";
              }),
         "Measuring the whole disk\u2026"},
        {"overview scanning a dropped folder",
         with("overview",
              [](auto& f) {
                  f.scanState = MeasureState::scanning;
                  // The trailing slash is dropped and the home prefix becomes "~".
                  f.scanningPath = "/home/ada/Projects/";
              }),
         "Measuring ~/Projects\u2026"},
        {"overview scanning a folder outside home",
         with("overview",
              [](auto& f) {
                  f.scanState = MeasureState::scanning;
                  f.scanningPath = "/srv/media";
              }),
         "Measuring /srv/media\u2026"},
        {"overview safe bytes and a live scan",
         with("overview",
              [](auto& f) {
                  f.hasTree = true;
                  // When there are safe bytes only they are named; the total of 2.0 GB stays out
                  // of the text. With no restoredFrom, the scan counts as this session's.
                  f.reclaimableSafe = 1'500'000'000;
                  f.reclaimableTotal = 2'000'000'000;
              }),
         "1.5 GB ready to clear \u00B7 scanned this session"},
        {"overview only bytes worth a look, restored",
         with("overview",
              [](auto& f) {
                  f.hasTree = true;
                  // With no safe bytes the total is named instead, as "worth a look". Sizes are
                  // decimal: 700,000 bytes read as 700 KB.
                  f.reclaimableTotal = 700'000;
                  f.restoredFrom = kNow - 3 * kHour;
              }),
         "700 KB worth a look \u00B7 scanned 3 hours ago"},
        {"overview nothing reclaimable, restored",
         with("overview",
              [](auto& f) {
                  f.hasTree = true;
                  // 26 hours is past the 24-hour mark, so the age is a word, not a count of hours.
                  f.restoredFrom = kNow - 26 * kHour;
              }),
         "Scanned yesterday"},
        {"overview nothing reclaimable, live", with("overview", [](auto& f) { f.hasTree = true; }),
         "Scanned this session"},
        {"overview reclaimable without tree", with("overview", [](auto& f) { f.reclaimableSafe = 1; }),
         "1 B ready to clear"},
        {"overview nothing at all", on("overview"), ""},
        // Storage map
        {"map without tree", on("treemap"), "Nothing measured"},
        {"map while scanning has no tree", with("treemap", [](auto& f) { f.scanState = MeasureState::scanning; }),
         "Nothing measured"},
        {"map of a live scan",
         with("treemap",
              [](auto& f) {
                  f.hasTree = true;
                  f.rootSize = 42'000'000;
                  f.rootFileCount = 812;
              }),
         "42 MB \u00B7 812 files"},
        {"map restored from disk",
         with("treemap",
              [](auto& f) {
                  f.hasTree = true;
                  f.rootSize = 42'000'000;
                  f.rootFileCount = 812;
                  // The age is added only for a restored tree, and this pane says "measured" where
                  // the overview says "scanned".
                  f.restoredFrom = kNow - 5 * 24 * kHour;
              }),
         "42 MB \u00B7 812 files \u00B7 measured 5 days ago"},
        // System monitor
        {"monitor just opened",
         with("monitor",
              [](auto& f) {
                  // With one sample the CPU and disk rates are left out and "measuring…" stands in
                  // their place, while memory can be shown at once.
                  f.monitorSamples = 1;
                  f.memoryUsed = 3LL * 1024 * 1024 * 1024;
              }),
         "3.0G memory \u00B7 measuring\u2026"},
        {"monitor sampling",
         with("monitor",
              [](auto& f) {
                  f.monitorSamples = 2;
                  // User and system time are added: 12.34 + 3.0 = 15.34, shown with one decimal as
                  // 15.3%.
                  f.cpuUser = 12.34;
                  f.cpuSystem = 3.0;
                  // Memory is counted in binary units, 3 × 1024³ bytes giving "3.0G", while the
                  // disk rate beside it is decimal.
                  f.memoryUsed = 3LL * 1024 * 1024 * 1024;
                  f.diskWritten = 1'500'000;
              }),
         "15.3% CPU \u00B7 3.0G memory \u00B7 1.5 MB/s written"},
        // Search
        {"search without tree", on("search"), "Home folder search"},
        {"search over a live scan",
         with("search",
              [](auto& f) {
                  f.hasTree = true;
                  // This field supplies the count for a live scan too; only the partial flag
                  // changes the wording from "scanned files" to "items from a restored scan".
                  f.restoredItemCount = 812;
              }),
         "812 scanned files"},
        {"search over a partial restore",
         with("search",
              [](auto& f) {
                  f.hasTree = true;
                  f.restoredIsPartial = true;
                  f.restoredItemCount = 500;
              }),
         "500 items from a restored scan"},
        // Duplicates
        {"duplicates idle", on("duplicates"), "Nothing compared"},
        {"duplicates failed", with("duplicates", [](auto& f) { f.duplicateState = MeasureState::failed; }),
         "Nothing compared"},
        {"duplicates comparing", with("duplicates", [](auto& f) { f.duplicateState = MeasureState::scanning; }),
         "Comparing\u2026"},
        {"duplicates one compared",
         with("duplicates",
              [](auto& f) {
                  f.duplicateState = MeasureState::done;
                  // One file takes the singular. Zero compared, in the last Duplicates case, gets
                  // a sentence of its own instead of a count.
                  f.duplicatesCompared = 1;
              }),
         "1 same-size file compared, nothing under 10 MB"},
        {"duplicates many compared",
         with("duplicates",
              [](auto& f) {
                  f.duplicateState = MeasureState::done;
                  f.duplicatesCompared = 240;
                  // Overrides the base 10 MB. Below ten units a size keeps one decimal, hence "1.0
                  // MB" here but "10 MB" above.
                  f.duplicateMinimumSize = 1'000'000;
              }),
         "240 same-size files compared, nothing under 1.0 MB"},
        {"duplicates none compared", with("duplicates", [](auto& f) { f.duplicateState = MeasureState::done; }),
         "No two files over 10 MB share a size"},
        // Developer junk
        {"junk idle", on("devJunk"), "Nothing measured"},
        {"junk failed", with("devJunk", [](auto& f) { f.junkState = MeasureState::failed; }), "Nothing measured"},
        {"junk measuring", with("devJunk", [](auto& f) { f.junkState = MeasureState::scanning; }), "Measuring\u2026"},
        {"junk one cache",
         with("devJunk",
              [](auto& f) {
                  f.junkState = MeasureState::done;
                  // The other two counts are zero and their parts are left out. The cache count
                  // itself stays even at zero, as "0 caches".
                  f.junkFindings = 1;
              }),
         "1 cache"},
        {"junk everything, counts plain",
         with("devJunk",
              [](auto& f) {
                  f.junkState = MeasureState::done;
                  f.junkFindings = 1200;
                  f.junkNodeModules = 3;
                  f.junkCandidates = 2;
              }),
         "1200 caches \u00B7 3 node_modules \u00B7 2 found by location"},
        {"junk none", with("devJunk", [](auto& f) { f.junkState = MeasureState::done; }), "0 caches"},
        // Apps
        {"apps idle", on("apps"), "Nothing measured"},
        {"apps failed", with("apps", [](auto& f) { f.appsState = MeasureState::failed; }), "Nothing measured"},
        {"apps measuring", with("apps", [](auto& f) { f.appsState = MeasureState::scanning; }), "Measuring\u2026"},
        {"apps done",
         with("apps",
              [](auto& f) {
                  f.appsState = MeasureState::done;
                  f.appCount = 1042;
                  f.appsTotalBytes = 3'200'000'000;
              }),
         "1042 apps measured \u00B7 3.2 GB in total"},
        {"apps one",
         with("apps",
              [](auto& f) {
                  f.appsState = MeasureState::done;
                  f.appCount = 1;
                  f.appsTotalBytes = 5'000'000;
              }),
         "1 app measured \u00B7 5.0 MB in total"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paneSubtitle(c.facts), c.expected) << c.name;
}

TEST(PaneSubtitle, GroupedCountsFollowTheUserLocale)
{
    // formatCount groups by the user's locale; "C" has no grouping, so the
    // map's file count is plain here and grouped in an English locale.
    auto map = with("treemap", [](auto& f) {
        f.hasTree = true;
        // 1000 bytes already make 1.0 KB, since the units are decimal.
        f.rootSize = 1000;
        f.rootFileCount = 1'234'567;
    });
    const std::string text = paneSubtitle(map);
    EXPECT_TRUE(text == "1.0 KB \u00B7 1234567 files" || text == "1.0 KB \u00B7 1,234,567 files") << text;
}

// Under a locale that groups, the Developer Junk and Apps subtitles keep
// their counts as bare digits while the others group theirs.
TEST(PaneSubtitle, CountsAreBareOrGroupedPaneByPane)
{
    // Must exist before the first subtitle is formatted and last through the loop, since the
    // grouping is read from the locale in force at that moment.
    corvalinth::testing::GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    const std::vector<Case> cases = {
        {"junk",
         with("devJunk",
              [](auto& f) {
                  f.junkState = MeasureState::done;
                  // All three counts are above 999, so a separator slipping into any part of the
                  // line would show.
                  f.junkFindings = 1200;
                  f.junkNodeModules = 3400;
                  f.junkCandidates = 5600;
              }),
         "1200 caches \u00B7 3400 node_modules \u00B7 5600 found by location"},
        {"apps",
         with("apps",
              [](auto& f) {
                  f.appsState = MeasureState::done;
                  f.appCount = 1042;
                  f.appsTotalBytes = 3'200'000'000;
              }),
         "1042 apps measured \u00B7 3.2 GB in total"},
        {"duplicates",
         with("duplicates",
              [](auto& f) {
                  f.duplicateState = MeasureState::done;
                  f.duplicatesCompared = 2400;
              }),
         "2,400 same-size files compared, nothing under 10 MB"},
        {"map",
         with("treemap",
              [](auto& f) {
                  f.hasTree = true;
                  f.rootSize = 1000;
                  f.rootFileCount = 1'234'567;
              }),
         "1.0 KB \u00B7 1,234,567 files"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paneSubtitle(c.facts), c.expected) << c.name;
}

TEST(RelativeTime, WholeWordsBothWays)
{
    struct Row {
        // Seconds from kNow; negative is the past, positive the future.
        std::int64_t offset;
        const char* text;
    };
    // The rows sit on and around the limits: 59 seconds is still "now" and 60 is a minute, 23
    // hours are counted and 24 become "yesterday". Larger units are whole numbers rounded down:
    // 800 days is about 2.2 years and reads "2 years ago".
    const Row rows[] = {
        {0, "now"},
        {-59, "now"},
        {-60, "1 minute ago"},
        {-45 * 60, "45 minutes ago"},
        {-kHour, "1 hour ago"},
        {-23 * kHour, "23 hours ago"},
        {-24 * kHour, "yesterday"},
        {-3 * 24 * kHour, "3 days ago"},
        {-7 * 24 * kHour, "last week"},
        {-21 * 24 * kHour, "3 weeks ago"},
        {-30 * 24 * kHour, "last month"},
        {-400 * 24 * kHour, "last year"},
        {-800 * 24 * kHour, "2 years ago"},
        {2 * kHour, "in 2 hours"},
        {24 * kHour, "tomorrow"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(corvalinth::kit::relativeTimeText(kNow + row.offset, kNow), row.text) << row.offset;
}
