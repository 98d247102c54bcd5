/*
 * Checks the rules for what is ticked in advance and what the ticked items add up to, for
 * developer junk and for duplicate files, and when a junk scan may be run again. The functions are
 * called with results built in memory, so no model, scan or event loop takes part. Two helpers
 * fill in findings with harmless defaults, and each test varies the one trait that should tip the
 * decision. The made-up paths serve as keys in the expected sets.
 */
#include "model/jobs/job_selections.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::model;

namespace {

// Without the last two arguments a finding is removable and has no licences, so a tier of safe
// alone is enough to get it ticked.
JunkFinding finding(const std::string& id, JunkTier tier, std::int64_t size, bool removable = true,
                    std::vector<std::string> licences = {})
{
    JunkFinding f;
    f.id = id;
    f.path = "/h/" + id;
    f.tier = tier;
    f.size = size;
    f.removable = removable;
    f.licences = std::move(licences);
    f.identity = FileIdentity{1, 2};
    return f;
}

// The folder's own age and its project's age are separate arguments, because either one can keep
// it from being ticked.
NodeModulesFinding folder(const std::string& path, int days, int projectDays, bool complete, std::int64_t size = 10)
{
    NodeModulesFinding n;
    n.path = path;
    n.size = size;
    n.identity = FileIdentity{1, 9};
    n.daysSinceTouched = days;
    n.projectDaysSinceTouched = projectDays;
    n.projectActivityComplete = complete;
    return n;
}

} // namespace

TEST(JunkPreselection, TicksSafeCachesWithoutLicencesAndIdleNodeModules)
{
    DevJunkScanner::Results r;
    r.findings = {finding("safe", JunkTier::safe, 1), finding("licensed", JunkTier::safe, 1, true, {"serial.txt"}),
                  finding("caution", JunkTier::caution, 1), finding("unmovable", JunkTier::safe, 1, false)};
    // The paths spell out folder age and project age. Both have to reach 90 days, so 89-200 and
    // 200-89 each fail on one side, and 365 with 120 passes. The incomplete one fails at 400 days
    // each, since its project's activity wasn't fully read.
    r.nodeModules = {folder("/a/90-90", 90, 90, true), folder("/a/89-200", 89, 200, true),
                     folder("/a/200-89", 200, 89, true), folder("/a/incomplete", 400, 400, false),
                     folder("/a/old", 365, 120, true)};

    struct Case {
        bool setting;
        std::set<std::string> findings;
    };
    for (const Case& c : {Case{true, {"safe"}}, Case{false, {}}}) {
        JunkPreselection p = junkPreselection(r, c.setting);
        EXPECT_EQ(p.findings, c.findings) << c.setting;
        // Idle folders are ticked whatever the setting; 89 days is not idle.
        EXPECT_EQ(p.nodeModules, (std::set<std::string>{"/a/90-90", "/a/old"})) << c.setting;
    }
}

TEST(SelectedJunkBytes, CountsOnlyTickedItemsThatWouldMove)
{
    DevJunkScanner::Results r;
    r.findings = {finding("a", JunkTier::safe, 100), finding("b", JunkTier::caution, 200),
                  finding("stuck", JunkTier::safe, 4000, false)};
    r.candidates = {finding("c", JunkTier::caution, 1000)};
    r.reviewItems = {finding("r", JunkTier::review, 90'000)};
    r.nodeModules = {folder("/n1", 1, 1, true, 7), folder("/n2", 1, 1, true, 11)};
    struct Case {
        std::set<std::string> ids, folders;
        std::int64_t bytes;
    };
    // Ticking a, c and /n2 gives 100 + 1000 + 11 = 1111. Ticking everything gives 100 + 200 + 1000
    // + 7 + 11 = 1318: the unremovable 4000 and the review item's 90,000 add nothing. Ids that are
    // no longer in the results count as 0.
    for (const Case& c : {Case{{}, {}, 0}, Case{{"a", "c"}, {"/n2"}, 1111}, Case{{"stuck", "r"}, {}, 0},
                          Case{{"a", "b", "c", "stuck", "r"}, {"/n1", "/n2"}, 1318}, Case{{"gone"}, {"/gone"}, 0}})
        EXPECT_EQ(selectedJunkBytes(r, c.ids, c.folders), c.bytes);
}

TEST(SafeDuplicateSelection, EveryCopyButTheKeeperInGroupsWithoutRisk)
{
    auto g = [](DuplicateRisk risk, std::vector<std::pair<std::string, bool>> files) {
        DuplicateGroup group;
        group.risk = risk;
        for (auto& [path, keeper] : files) {
            DuplicateFile f;
            f.path = path;
            f.isKeeper = keeper;
            group.files.push_back(f);
        }
        return group;
    };
    EXPECT_TRUE(safeDuplicateSelection({}).empty());
    EXPECT_TRUE(safeDuplicateSelection({g(DuplicateRisk::dependencies, {{"/x", true}, {"/y", false}})}).empty());
    // The keeper stands in the middle, so the choice follows the flag and not the position. The
    // bundle group adds nothing, although /e is no keeper.
    EXPECT_EQ(safeDuplicateSelection({g(DuplicateRisk::none, {{"/a", false}, {"/b", true}, {"/c", false}}),
                                      g(DuplicateRisk::insideBundle, {{"/d", true}, {"/e", false}})}),
              (std::set<std::string>{"/a", "/c"}));
}

TEST(CanRescanJunk, FollowsStateAndDepth)
{
    DevJunkScanner::Results quick, deep;
    deep.searchedByConvention = true;
    // The first argument blocks a rescan while a scan runs. Otherwise one is refused just when the
    // second is true and the results are already deep.
    EXPECT_FALSE(canRescanJunk(true, false, quick));
    EXPECT_TRUE(canRescanJunk(false, false, deep)); // idle or failed
    EXPECT_TRUE(canRescanJunk(false, true, quick));
    EXPECT_FALSE(canRescanJunk(false, true, deep));
}
