// What is ticked in advance on Developer Junk, what the Safe figures add up
// and what the sidebar badge shows are one rule: each row of the table is
// checked against all of them at once.
#include "cleanup/junk/dev_junk_scanner.h"
#include "model/jobs/job_selections.h"
#include "model/reclaim/reclaimable.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::model;

namespace {

// Puts one made-up finding at a time into a DevJunkScanner::Results and follows it through
// junkPreselection, selectedJunkBytes, preselectedBytes, safeJunkBytes and, for caches,
// buildReclaimable. Each row carries the single byte count they must agree on, so a change to one
// of them alone fails a row. Cache findings and node_modules folders have separate tables because
// they are described by different fields and ticked in separate sets.
struct Case {
    const char* what;
    JunkTier tier;
    bool licence;
    bool removable;
    bool identity;
    std::int64_t linkedOutside;
    std::int64_t expected; // bytes ticked in advance
};

// The size is the same for every row, and the table's linkedOutside and expected values are
// written against it, so all three have to change together. Identity and licences stay unset
// unless the row asks for them.
JunkFinding findingOf(const Case& c)
{
    JunkFinding f;
    f.id = c.what;
    f.title = c.what;
    f.path = std::string("/home/u/.cache/") + c.what;
    f.tier = c.tier;
    f.size = 600'000'000;
    f.removable = c.removable;
    if (c.identity)
        f.identity = FileIdentity{1, 2};
    if (c.licence)
        f.licences = {f.path + "/app.lic"};
    f.linkedOutside = c.linkedOutside;
    return f;
}

} // namespace

TEST(JunkPreselection, OneRuleForTicksSafeFiguresAndTheBadge)
{
    // Bytes also linked from elsewhere are not freed: 600'000'000 less 200'000'000 leaves
    // 400'000'000. When all of them are shared, 0 is left and the finding is not ticked.
    const Case cases[] = {
        {"safe", JunkTier::safe, false, true, true, 0, 600'000'000},
        {"safe holding a licence", JunkTier::safe, true, true, true, 0, 0},
        {"safe behind a link", JunkTier::safe, false, false, true, 0, 0},
        {"safe without identity", JunkTier::safe, false, true, false, 0, 0},
        {"safe sharing part of its files", JunkTier::safe, false, true, true, 200'000'000, 400'000'000},
        {"safe sharing all its files", JunkTier::safe, false, true, true, 600'000'000, 0},
        {"rebuilds", JunkTier::caution, false, true, true, 0, 0},
        {"review", JunkTier::review, false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevJunkScanner::Results junk;
        junk.findings = {findingOf(c)};
        const JunkPreselection ticked = junkPreselection(junk, true);
        // Counts from the ticked sets rather than from the row, so a finding wrongly left out or
        // ticked shows up in the bytes too.
        const std::int64_t tickedBytes = selectedJunkBytes(junk, ticked.findings, ticked.nodeModules);
        EXPECT_EQ(tickedBytes, c.expected);
        EXPECT_EQ(ticked.findings.size(), c.expected > 0 ? 1u : 0u); // one that frees nothing is not ticked
        EXPECT_EQ(junk.preselectedBytes(), c.expected); // the badge
        EXPECT_EQ(safeJunkBytes(junk), c.expected);      // the Safe chip and summary
        EXPECT_EQ(buildReclaimable({&junk, true}).source("caches")->safe, c.expected);
    }
}

TEST(JunkPreselection, IdleNodeModulesFollowTheSameRule)
{
    struct Folder {
        const char* what;
        int days;
        bool removable;
        std::int64_t linkedOutside;
        std::int64_t expected;
    };
    // 200 and 10 days fall on either side of the idle limit; the limit itself is not pinned down
    // here.
    const Folder cases[] = {
        {"idle", 200, true, 0, 50'000'000},
        {"recent", 10, true, 0, 0},
        {"idle, another user's", 200, false, 0, 0},
        {"idle, its files linked from a store", 200, true, 50'000'000, 0},
    };
    for (const Folder& c : cases) {
        SCOPED_TRACE(c.what);
        NodeModulesFinding n;
        n.path = std::string("/home/u/code/") + c.what + "/node_modules";
        n.size = 50'000'000;
        // Both ages get the same value, so these rows cannot tell which of them decides.
        n.daysSinceTouched = c.days;
        n.projectDaysSinceTouched = c.days;
        n.identity = FileIdentity{1, 3};
        n.removable = c.removable;
        n.linkedOutside = c.linkedOutside;
        DevJunkScanner::Results junk;
        junk.nodeModules = {n};
        const JunkPreselection ticked = junkPreselection(junk, true);
        // node_modules ticks are looked up by path.
        EXPECT_EQ(ticked.nodeModules.count(n.path) > 0, c.expected > 0); // one that frees nothing is not ticked
        EXPECT_EQ(selectedJunkBytes(junk, ticked.findings, ticked.nodeModules), c.expected);
        EXPECT_EQ(junk.preselectedBytes(), c.expected);
        EXPECT_EQ(safeJunkBytes(junk), c.expected);
    }
}
