#include "model/reclaim/reclaimable.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::model;

namespace {

constexpr std::int64_t GB = 1'000'000'000;

JunkFinding finding(const std::string& id, JunkTier tier, std::int64_t size, bool removable = true,
                    std::vector<std::string> licences = {}, bool identity = true)
{
    JunkFinding f;
    f.id = id;
    f.path = "/home/u/" + id;
    f.tier = tier;
    f.size = size;
    f.removable = removable;
    f.licences = std::move(licences);
    if (identity)
        f.identity = FileIdentity{1, 2};
    return f;
}

NodeModulesFinding nodeModules(const std::string& path, std::int64_t size, int days, int projectDays,
                               bool complete = true)
{
    NodeModulesFinding n;
    n.path = path;
    n.size = size;
    n.identity = FileIdentity{1, 3};
    n.daysSinceTouched = days;
    n.projectDaysSinceTouched = projectDays;
    n.projectActivityComplete = complete;
    return n;
}

DuplicateGroup group(std::vector<std::int64_t> sizes, DuplicateRisk risk = DuplicateRisk::none)
{
    DuplicateGroup g;
    g.risk = risk;
    int i = 0;
    for (auto s : sizes) {
        DuplicateFile f;
        f.path = "/d/" + std::to_string(i++);
        f.allocated = s;
        g.files.push_back(f);
    }
    return g;
}

} // namespace

TEST(ReclaimableSummary, BeforeAnyMeasurementOnlyTheTrashCounts)
{
    struct Case {
        const char* name;
        bool trashUnreadable;
        std::vector<std::string> pending;
        std::int64_t total;
    };
    for (const Case& c : {Case{"readable trash", false, {"caches", "duplicates", "leftovers"}, 5000},
                          Case{"unreadable trash", true, {"caches", "duplicates", "leftovers", "trash"}, 0}}) {
        ReclaimInputs in;
        in.trash = {3, 5000, c.trashUnreadable};
        Reclaimable r = buildReclaimable(in);
        ASSERT_EQ(r.sources.size(), 6u) << c.name;
        std::vector<std::string> ids, pending;
        for (const auto& s : r.sources)
            ids.push_back(s.id);
        for (const auto& s : r.pending())
            pending.push_back(s.id);
        EXPECT_EQ(ids,
                  (std::vector<std::string>{"caches", "duplicates", "leftovers", "trash", "candidates", "review"}));
        EXPECT_EQ(pending, c.pending) << c.name;
        EXPECT_EQ(r.total(), c.total) << c.name;
        EXPECT_EQ(r.safe(), c.total) << c.name;
    }
}

TEST(ReclaimableSummary, CachesSourceCountsOnlyWhatWouldMove)
{
    DevJunkScanner::Results junk;
    junk.findings = {
        finding("safe", JunkTier::safe, 100),
        finding("safe-licence", JunkTier::safe, 1000, true, {"LICENSE.key"}), // never ticked: counted as review
        finding("safe-unmovable", JunkTier::safe, 10'000, false),             // behind a link: never moves
        finding("safe-no-identity", JunkTier::safe, 20'000, true, {}, false),
        finding("caution", JunkTier::caution, 200),
        finding("review", JunkTier::review, 400),
    };
    junk.nodeModules = {nodeModules("/p/idle/node_modules", 1, 90, 90),
                        nodeModules("/p/recent/node_modules", 2, 89, 200),
                        nodeModules("/p/unsure/node_modules", 4, 200, 200, false)};
    junk.candidates = {finding("cand", JunkTier::caution, 8000),
                       finding("cand-unmovable", JunkTier::caution, 16000, false)};
    junk.reviewItems = {finding("big", JunkTier::review, 50'000)};
    junk.searchedByConvention = true;

    ReclaimInputs in;
    in.junk = &junk;
    in.junkMeasured = true;
    Reclaimable r = buildReclaimable(in);
    const ReclaimSource& caches = *r.source("caches");
    EXPECT_EQ(caches.safe, 100 + 1);
    EXPECT_EQ(caches.rebuilds, 200 + 2 + 4 + 8000);
    EXPECT_EQ(caches.review, 400 + 1000);
    EXPECT_EQ(r.source("candidates")->rebuilds, 8000 + 16000);
    EXPECT_EQ(r.source("review")->review, 50'000);
    EXPECT_TRUE(r.source("candidates")->measured);
    // Sources 5 and 6 never enter the totals.
    EXPECT_EQ(r.total(), caches.total());
    EXPECT_EQ(r.safe(), 101);
}

TEST(ReclaimableSummary, MeasuredWhileMeasuringAgainOnlyAfterAFirstResult)
{
    struct Case {
        bool done, scanning, measuredOnce, measured;
    };
    for (const Case& c : {Case{true, false, true, true}, Case{false, true, true, true}, Case{false, true, false, false},
                          Case{false, false, true, false} /* idle after a cancel, results still held */}) {
        EXPECT_EQ(showsMeasured(c.done, c.scanning, c.measuredOnce), c.measured)
            << c.done << c.scanning << c.measuredOnce;
    }
}

TEST(ReclaimableSummary, DuplicatesSafeAndHeldBack)
{
    std::vector<DuplicateGroup> groups = {group({10, 10, 12}), group({7}),
                                          group({50, 50}, DuplicateRisk::versionControl)};
    EXPECT_EQ(groups[0].reclaimableBytes(), 20);
    EXPECT_EQ(duplicateSafeBytes(groups), 20);
    EXPECT_EQ(duplicateReclaimableBytes(groups), 70);
    ReclaimInputs in;
    in.duplicateGroups = &groups;
    in.duplicatesMeasured = true;
    const ReclaimSource& d = *buildReclaimable(in).source("duplicates");
    EXPECT_EQ(d.safe, 20);
    EXPECT_EQ(d.heldBack, 50);
    EXPECT_EQ(d.total(), 20);
}

// "Can be freed" counts what the moves free: nothing for a copy whose data
// keeps another name, and nothing of a group of program code but its
// held-back figure.
TEST(ReclaimableSummary, DuplicatesCountOnlyWhatMovesFree)
{
    auto linked = [](DuplicateGroup g, std::size_t i, std::uint32_t links) {
        g.files[i].links = links;
        return g;
    };
    const struct {
        const char* what;
        std::vector<DuplicateGroup> groups;
        std::int64_t safe;
        std::int64_t heldBack;
    } cases[] = {
        {"plain copies", {group({5, 5})}, 5, 0},
        {"a copy with another name beside a plain one", {linked(group({5, 5}), 0, 2)}, 5, 0},
        {"... and three names", {linked(group({5, 5}), 1, 3)}, 5, 0},
        {"both copies with other names", {linked(linked(group({5, 5}), 0, 2), 1, 2)}, 0, 0},
        {"program code", {group({5, 5}, DuplicateRisk::programCode)}, 0, 5},
        {"program code with another name", {linked(group({5, 5, 5}, DuplicateRisk::programCode), 2, 2)}, 0, 10},
    };
    for (const auto& c : cases) {
        ReclaimInputs in;
        in.duplicateGroups = &c.groups;
        in.duplicatesMeasured = true;
        const ReclaimSource& d = *buildReclaimable(in).source("duplicates");
        EXPECT_EQ(d.safe, c.safe) << c.what;
        EXPECT_EQ(d.heldBack, c.heldBack) << c.what;
    }
}

TEST(ReclaimableSummary, LeftoversCountAsReviewAndUnclaimedNotAtAll)
{
    std::vector<Leftover> leftovers(2);
    leftovers[0].size = 300;
    leftovers[1].size = 700;
    ReclaimInputs in;
    in.leftovers = &leftovers;
    in.leftoversMeasured = true;
    Reclaimable r = buildReclaimable(in);
    EXPECT_EQ(r.source("leftovers")->review, 1000);
    EXPECT_EQ(r.review(), 1000);
}

TEST(DiskBands, ClampedToTheUsedSpaceInCostOrder)
{
    struct Case {
        const char* name;
        std::int64_t used, safe, rebuilds, review;
        DiskBands bands;
    };
    const Case cases[] = {
        {"all fit", 200 * GB, 10 * GB, 20 * GB, 30 * GB, {10 * GB, 20 * GB, 30 * GB}},
        {"safe larger than used", 100 * GB, 150 * GB, 5 * GB, 5 * GB, {100 * GB, 0, 0}},
        {"review cut short", 60 * GB, 20 * GB, 30 * GB, 30 * GB, {20 * GB, 30 * GB, 10 * GB}},
        {"nothing used", 0, 5 * GB, 5 * GB, 5 * GB, {0, 0, 0}},
        {"nothing measured", 90 * GB, 0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Reclaimable r;
        ReclaimSource s;
        s.id = "x";
        s.measured = true;
        s.safe = c.safe;
        s.rebuilds = c.rebuilds;
        s.review = c.review;
        r.sources = {s};
        EXPECT_EQ(diskBands(r, c.used), c.bands) << c.name;
    }
}
