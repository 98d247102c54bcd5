/*
 * Builds clean-up inputs by hand and checks the sums made from them, with no scan and no disk
 * access. Small builders make findings, node_modules folders and duplicate groups; a test puts
 * them into ReclaimInputs, which is given pointers to them, so they must outlive the call.
 * buildReclaimable then gives the whole summary, buildDiskReclaimable the part on one disk,
 * reclaimableOnOtherDisks the rest whose place is known, and diskBands fits the amounts into the
 * used space. Sizes are mostly chosen so that a wrong sum shows which item was counted or missed.
 */
#include "model/reclaim/reclaimable.h"

#include <gtest/gtest.h>

#include <array>

using namespace corvalinth;
using namespace corvalinth::model;

namespace {

constexpr std::int64_t GB = 1'000'000'000;

// All findings made here share one identity, device 1 and inode 2, so a test about disks has to
// overwrite it. With identity false the field stays unset, which stands for an item whose identity
// was not recorded; the caches source then leaves it out, even when it is removable.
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

// Takes two ages, since both decide the class: the folder's own and that of the project around it.
// With complete false the project's age can't be relied on, and the folder counts as a rebuild
// however old it is.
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

// Sizes go into allocated, the space on disk. No file is marked as the keeper and none has a
// stamp, so a test that depends on which copy stays, or on which disk, must set those itself.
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

// With no scan results given, all six sources are still listed, in a fixed order. Pending names
// only caches, duplicates and leftovers, plus the Trash when it can't be read; candidates and
// review are unmeasured too but never asked for here.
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
        // The 5000 bytes are passed in both cases. An unreadable Trash must therefore be ignored
        // because of its flag, not because its size happens to be zero: the expected total is 5000
        // in the first case and 0 in the second.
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
    // Each size has its own leading digit or power of ten, so a wrong sum points at the finding
    // that slipped in. The 10'000 and 20'000 must appear in no figure of the caches source: one
    // can't be removed, the other has no identity to check before a move.
    junk.findings = {
        finding("safe", JunkTier::safe, 100),
        finding("safe-licence", JunkTier::safe, 1000, true, {"LICENSE.key"}), // never ticked: counted as review
        finding("safe-unmovable", JunkTier::safe, 10'000, false),             // behind a link: never moves
        finding("safe-no-identity", JunkTier::safe, 20'000, true, {}, false),
        finding("caution", JunkTier::caution, 200),
        finding("review", JunkTier::review, 400),
    };
    // The first folder sits on the boundary: 90 days in both ages is enough to be safe. One age of
    // 89 makes the second a rebuild although its project is 200 days old, and the third is a
    // rebuild because its project's activity is incomplete.
    junk.nodeModules = {nodeModules("/p/idle/node_modules", 1, 90, 90),
                        nodeModules("/p/recent/node_modules", 2, 89, 200),
                        nodeModules("/p/unsure/node_modules", 4, 200, 200, false)};
    // A movable candidate is counted twice on purpose: its 8000 joins the rebuilds of caches and
    // also appears in the candidates source. The unmovable 16000 appears in the candidates source
    // alone, which thus shows 24'000.
    junk.candidates = {finding("cand", JunkTier::caution, 8000),
                       finding("cand-unmovable", JunkTier::caution, 16000, false)};
    junk.reviewItems = {finding("big", JunkTier::review, 50'000)};
    junk.searchedByConvention = true;

    ReclaimInputs in;
    in.junk = &junk;
    in.junkMeasured = true;
    Reclaimable r = buildReclaimable(in);
    // Refers into r, so it is valid only while r lives and its sources are not changed.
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

// A source shows as measured when its scan is done, or while a new scan runs over an earlier
// result. A first scan has nothing to show yet, and an idle source after a cancel doesn't count
// even though a result was once there.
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
    // One copy of each group stays, the largest: 10 + 10 + 12 less 12 gives 20. The single file
    // frees nothing, and the version-control pair gives 100 - 50 = 50.
    std::vector<DuplicateGroup> groups = {group({10, 10, 12}), group({7}),
                                          group({50, 50}, DuplicateRisk::versionControl)};
    EXPECT_EQ(groups[0].reclaimableBytes(), 20);
    EXPECT_EQ(duplicateSafeBytes(groups), 20);
    // This sum includes the risky group, 20 + 50, whereas the safe sum leaves it out. In the
    // summary the 50 goes to heldBack, which is not part of the source's total.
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
    // Takes the group by value and returns the changed copy, so calls can be nested to give
    // several files of one group extra names.
    auto linked = [](DuplicateGroup g, std::size_t i, std::uint32_t links) {
        g.files[i].links = links;
        return g;
    };
    // Moving a file that has another hard link frees nothing, because the data stays reachable. In
    // a pair with one linked copy the figure is still 5, as if the linked one stays and the plain
    // one goes; with both linked it is 0. For program code with sizes 5, 5 and 5 and the last one
    // linked, the two plain copies give 10, all of it held back.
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
    // These have no identity and still count: the whole summary takes a leftover by its size
    // alone, and only the per-disk figures need to know where it lies.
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

// A disk's ring counts only what lies on that disk. The figures of the
// Trash, the caches, the copies and the leftovers each come from the file
// system their items were measured on: measuring a stick while the home's
// Trash and caches lie on the system disk gives the stick nothing of them.
TEST(DiskReclaimable, CountsOnlyWhatLiesOnTheMeasuredDisk)
{
    // Device numbers in the form stat() gives them for small values, major * 256 + minor: 8 * 256
    // + 3 is 0x803, and 8 * 256 + 17 is 0x811.
    constexpr std::uint64_t kSystem = 0x803; // the home's disk, 8:3
    constexpr std::uint64_t kStick = 0x811;  // a second disk, 8:17
    const DiskInfo stick(241'000'000, 176'000'000, "Stick", "/media/stick", kStick);
    const DiskInfo system(500'000'000'000, 300'000'000'000, "", "/home/u", kSystem);
    // Generic because cache findings and node_modules folders both have an identity field. It
    // works on a copy, so one prepared folder can be placed on different disks in different cases.
    auto on = [](auto item, std::uint64_t device) {
        item.identity = FileIdentity{device, 2};
        return item;
    };
    // Without a device the identity stays unset, and the leftover then belongs to no disk. The
    // size is part of the path so that leftovers of different sizes get different paths.
    auto leftover = [](std::int64_t size, std::optional<std::uint64_t> device) {
        Leftover l;
        l.path = "/x/" + std::to_string(size);
        l.size = size;
        if (device)
            l.identity = FileIdentity{*device, 9};
        return l;
    };
    // A group whose copies lie on the given disks (0: no stamp was read),
    // the first copy the keeper.
    auto copies = [](std::vector<std::pair<std::int64_t, std::uint64_t>> where,
                     DuplicateRisk risk = DuplicateRisk::none) {
        DuplicateGroup g;
        g.risk = risk;
        for (const auto& [bytes, device] : where) {
            DuplicateFile f;
            f.path = "/d/" + std::to_string(g.files.size());
            f.allocated = bytes;
            // Read before the push below, so it is true for the first copy only.
            f.isKeeper = g.files.empty();
            // Inodes count up from 1, which makes the copies separate files rather than several
            // names of one. Device 0 leaves the stamp unset, and such a copy adds to no disk's
            // figure.
            if (device)
                f.stamp = FileStamp{.device = device, .inode = g.files.size() + 1};
            g.files.push_back(f);
        }
        return g;
    };
    // Fills only the three lists that add to the caches figures; everything else in the results
    // keeps its default.
    auto junk = [](std::vector<JunkFinding> findings, std::vector<NodeModulesFinding> nodeModules = {},
                   std::vector<JunkFinding> candidates = {}) {
        DevJunkScanner::Results r;
        r.findings = std::move(findings);
        r.nodeModules = std::move(nodeModules);
        r.candidates = std::move(candidates);
        return r;
    };
    // Each case pairs a full set of inputs with the disk being drawn, so the same items can be
    // tried against either disk.
    struct Case {
        const char* what;
        Trash::Contents trash;
        DevJunkScanner::Results junk;
        std::vector<DuplicateGroup> groups;
        std::vector<Leftover> leftovers;
        DiskInfo disk;
        // caches safe, rebuilds, review; duplicates safe, held back; leftovers; Trash
        std::array<std::int64_t, 7> expected;
    };
    // The idle folder is old by both ages and counts as safe; the busy one was touched a day ago
    // and counts as a rebuild. The devices they get here belong to neither test disk, so each use
    // has to go through on().
    const NodeModulesFinding idle = nodeModules("/s/app/node_modules", 40, 200, 200);
    const NodeModulesFinding busy = nodeModules("/s/web/node_modules", 60, 1, 1);
    // For copies, the one that stays is chosen over the whole group first, and only then are the
    // others counted by disk. With 40 and 100 on the stick and 100 on the system disk, a 100 on
    // the stick stays although the 40 is marked as keeper, so the stick gets 40. Among equal
    // copies the keeper mark decides. The last two cases differ on purpose: a disk not measured
    // yet gets the whole summary, while one that answered without a device matches nothing and
    // gets zeros.
    const Case cases[] = {
        {"nothing measured yet", {0, 0, false, std::nullopt}, {}, {}, {}, stick, {0, 0, 0, 0, 0, 0, 0}},
        {"the home's Trash on the system disk, the stick measured",
         {3, 23'000'000, false, kSystem},
         {},
         {},
         {},
         stick,
         {0, 0, 0, 0, 0, 0, 0}},
        {"the Trash's files on the measured disk",
         {3, 23'000'000, false, kStick},
         {},
         {},
         {},
         stick,
         {0, 0, 0, 0, 0, 0, 23'000'000}},
        {"the Trash on the system disk, the system disk measured",
         {3, 500, false, kSystem},
         {},
         {},
         {},
         system,
         {0, 0, 0, 0, 0, 0, 500}},
        {"caches on the system disk, the stick measured",
         {},
         junk({on(finding("thumbs", JunkTier::safe, 10), kSystem), on(finding("pip", JunkTier::caution, 20), kSystem)},
              {on(idle, kSystem)}),
         {},
         {},
         stick,
         {0, 0, 0, 0, 0, 0, 0}},
        {"caches split between the disks",
         {},
         junk({on(finding("thumbs", JunkTier::safe, 10), kStick), on(finding("pip", JunkTier::caution, 20), kSystem),
               on(finding("models", JunkTier::review, 30), kStick),
               on(finding("licensed", JunkTier::safe, 5, true, {"LICENSE.key"}), kStick)},
              {on(idle, kStick), on(busy, kStick)}, {on(finding("app-cache", JunkTier::caution, 70), kSystem)}),
         {},
         {},
         stick,
         {10 + 40, 60, 30 + 5, 0, 0, 0, 0}},
        {"a cache whose device was not recorded lies on no disk",
         {},
         junk({finding("thumbs", JunkTier::safe, 10, true, {}, false)}),
         {},
         {},
         stick,
         {0, 0, 0, 0, 0, 0, 0}},
        {"copies split, the keeper on the system disk",
         {},
         {},
         {copies({{100, kSystem}, {100, kStick}})},
         {},
         stick,
         {0, 0, 0, 100, 0, 0, 0}},
        {"copies split, the keeper on the stick",
         {},
         {},
         {copies({{100, kStick}, {100, kSystem}})},
         {},
         stick,
         {0, 0, 0, 0, 0, 0, 0}},
        {"... and the system disk measured",
         {},
         {},
         {copies({{100, kStick}, {100, kSystem}})},
         {},
         system,
         {0, 0, 0, 100, 0, 0, 0}},
        {"three copies on the stick, one on the system disk",
         {},
         {},
         {copies({{100, kSystem}, {100, kStick}, {100, kStick}, {100, kStick}})},
         {},
         stick,
         {0, 0, 0, 300, 0, 0, 0}},
        {"every copy on the stick",
         {},
         {},
         {copies({{100, kStick}, {100, kStick}, {100, kStick}})},
         {},
         stick,
         {0, 0, 0, 200, 0, 0, 0}},
        {"unequal copies: the largest stays, as in the whole figure",
         {},
         {},
         {copies({{40, kStick}, {100, kStick}, {100, kSystem}})},
         {},
         stick,
         {0, 0, 0, 40, 0, 0, 0}},
        {"a copy of unknown place counts nowhere",
         {},
         {},
         {copies({{100, kStick}, {100, 0}, {100, kStick}})},
         {},
         stick,
         {0, 0, 0, 100, 0, 0, 0}},
        {"held-back copies split, the keeper on the stick",
         {},
         {},
         {copies({{100, kStick}, {100, kSystem}}, DuplicateRisk::programCode)},
         {},
         stick,
         {0, 0, 0, 0, 0, 0, 0}},
        {"held-back copies split, the keeper on the system disk",
         {},
         {},
         {copies({{100, kSystem}, {100, kStick}}, DuplicateRisk::programCode)},
         {},
         stick,
         {0, 0, 0, 0, 100, 0, 0}},
        {"leftovers on and off the stick",
         {},
         {},
         {},
         {leftover(300, kStick), leftover(700, kSystem), leftover(900, std::nullopt)},
         stick,
         {0, 0, 0, 0, 0, 300, 0}},
        // No disk drawn yet: the card speaks of every source.
        {"the measured disk not known yet",
         {3, 500, false, kSystem},
         junk({on(finding("thumbs", JunkTier::safe, 10), kSystem)}),
         {copies({{100, kSystem}, {100, kStick}})},
         {leftover(300, kStick)},
         DiskInfo::notMeasured("/media/stick"),
         {10, 0, 0, 100, 0, 300, 500}},
        {"the disk answered without its device",
         {3, 500, false, kStick},
         junk({on(finding("thumbs", JunkTier::safe, 10), kStick)}),
         {copies({{100, kSystem}, {100, kStick}})},
         {leftover(300, kStick)},
         DiskInfo(241'000'000, 176'000'000, "Stick", "/media/stick"),
         {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Every source is marked as measured, even where its list is empty, so a zero comes from
        // where the items lie and not from a source that was skipped.
        ReclaimInputs in;
        in.trash = c.trash;
        in.junk = &c.junk;
        in.junkMeasured = true;
        in.duplicateGroups = &c.groups;
        in.duplicatesMeasured = true;
        in.leftovers = &c.leftovers;
        in.leftoversMeasured = true;
        const Reclaimable disk = buildDiskReclaimable(in, c.disk);
        const ReclaimSource& caches = *disk.source("caches");
        const ReclaimSource& duplicates = *disk.source("duplicates");
        // The order must match the one noted at Case::expected. Comparing whole arrays also proves
        // that the other figures stayed zero, for example that a held-back copy didn't show up as
        // safe.
        const std::array<std::int64_t, 7> got = {caches.safe,
                                                 caches.rebuilds,
                                                 caches.review,
                                                 duplicates.safe,
                                                 duplicates.heldBack,
                                                 disk.source("leftovers")->review,
                                                 disk.source("trash")->safe};
        EXPECT_EQ(got, c.expected) << c.what;
        // Only the figures differ from the whole summary: what is measured and pending stays.
        const Reclaimable whole = buildReclaimable(in);
        // Compares by position, which relies on both builders listing the sources in the same
        // order.
        for (std::size_t i = 0; i < whole.sources.size(); ++i)
            EXPECT_EQ(disk.sources[i].measured, whole.sources[i].measured) << c.what;
        // Holds with equality when the measured disk isn't known, since the whole summary is then
        // returned.
        EXPECT_LE(disk.total(), whole.total()) << c.what;
    }
}

// What the card names apart as freeable on other disks lies on a disk known
// to be another: an item of unknown place is on none, and nothing is while
// the measured disk is not known.
TEST(DiskReclaimable, OtherDisksHoldOnlyWhatIsKnownToLieThere)
{
    constexpr std::uint64_t kSystem = 0x803;
    constexpr std::uint64_t kStick = 0x811;
    const DiskInfo stick(241'000'000, 176'000'000, "Stick", "/media/stick", kStick);
    DevJunkScanner::Results junk;
    // The items are spread so that each disk has a different sum: the thumbs, the 700 leftover,
    // one copy and the Trash lie on the system disk, the pip cache and the other copy on the
    // stick.
    junk.findings = {finding("thumbs", JunkTier::safe, 10), finding("pip", JunkTier::caution, 20)};
    junk.findings[0].identity = FileIdentity{kSystem, 4};
    junk.findings[1].identity = FileIdentity{kStick, 5};
    std::vector<Leftover> leftovers(2);
    leftovers[0].size = 300; // its place was not recorded
    leftovers[1].size = 700;
    leftovers[1].identity = FileIdentity{kSystem, 6};
    std::vector<DuplicateGroup> groups = {group({100, 100})};
    // The copies are equal in size, so this mark settles that the one on the stick stays and the
    // one on the system disk is what a move would free.
    groups[0].files[0].isKeeper = true;
    groups[0].files[0].stamp = FileStamp{.device = kStick, .inode = 1};
    groups[0].files[1].stamp = FileStamp{.device = kSystem, .inode = 2};
    ReclaimInputs in;
    in.junk = &junk;
    in.junkMeasured = true;
    in.leftovers = &leftovers;
    in.leftoversMeasured = true;
    in.duplicateGroups = &groups;
    in.duplicatesMeasured = true;
    in.trash = {1, 5000, false, kSystem};
    // Seen from the stick, the other disk holds 10 + 700 + 100 + 5000 = 5810. Seen from the system
    // disk only the pip cache's 20 lies elsewhere, as the copy on the stick is the keeper. The
    // leftover of 300 is in neither sum. Without a known device no item can be said to lie on
    // another disk, so both remaining cases give 0.
    const struct {
        const char* what;
        DiskInfo disk;
        std::int64_t elsewhere;
    } cases[] = {
        {"the stick measured", stick, 10 + 700 + 100 + 5000},
        {"the system disk measured", DiskInfo(500'000'000'000, 300'000'000'000, "", "/home/u", kSystem), 20},
        {"the disk not known yet", DiskInfo::notMeasured("/media/stick"), 0},
        {"the disk answered without its device", DiskInfo(241'000'000, 176'000'000, "Stick", "/media/stick"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reclaimableOnOtherDisks(in, c.disk), c.elsewhere) << c.what;
}

// With everything on the measured disk, the disk's summary is the whole one.
TEST(DiskReclaimable, EverythingOnTheDiskIsTheWholeSummary)
{
    constexpr std::uint64_t kDisk = 0x803;
    DevJunkScanner::Results junk;
    // Loops by value because the elements of a braced list are const; the copy gets the disk's
    // device before it is stored.
    for (auto f : {finding("thumbs", JunkTier::safe, 10), finding("pip", JunkTier::caution, 20),
                   finding("models", JunkTier::review, 30), finding("lic", JunkTier::safe, 5, true, {"key.lic"})}) {
        f.identity = FileIdentity{kDisk, 4};
        junk.findings.push_back(f);
    }
    for (auto n : {nodeModules("/a/node_modules", 40, 200, 200), nodeModules("/b/node_modules", 60, 1, 1)}) {
        n.identity = FileIdentity{kDisk, 5};
        junk.nodeModules.push_back(n);
    }
    // No keeper is marked, so the largest copy of each group stays: the groups give 20, a
    // held-back 50, and 8.
    std::vector<DuplicateGroup> groups = {group({10, 10, 12}), group({50, 50}, DuplicateRisk::versionControl),
                                          group({30, 8})};
    // Every copy needs a stamp, or it would be missing from the disk's figures and the two
    // summaries would differ.
    for (auto& g : groups)
        for (std::size_t i = 0; i < g.files.size(); ++i)
            g.files[i].stamp = FileStamp{.device = kDisk, .inode = i + 1};
    std::vector<Leftover> leftovers(1);
    leftovers[0].size = 300;
    leftovers[0].identity = FileIdentity{kDisk, 6};
    ReclaimInputs in;
    in.junk = &junk;
    in.junkMeasured = true;
    in.duplicateGroups = &groups;
    in.duplicatesMeasured = true;
    in.leftovers = &leftovers;
    in.leftoversMeasured = true;
    in.trash = {2, 700, false, kDisk};
    // Compares the complete summaries, held-back figures and measured flags included, not just
    // their totals.
    EXPECT_EQ(buildDiskReclaimable(in, DiskInfo(1'000'000, 10, "Data", "/data", kDisk)), buildReclaimable(in));
    // Equality alone would also hold for two empty summaries, so the sum is checked too: 1193,
    // with the version-control group's 50 left out.
    EXPECT_EQ(buildReclaimable(in).total(), 10 + 40 + 20 + 60 + 30 + 5 + 20 + 8 + 300 + 700);
}

// Safe, rebuilds and review are served in that order, and each takes at most what the earlier ones
// left of the used space. With 60 GB used and 20, 30 and 30 wanted, the first two fit and review
// gets the last 10. A safe amount of 150 against 100 used takes everything and leaves the others
// 0, so the bands never add up to more than the disk holds.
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
        // A single source with a made-up id is enough: the bands come from the summary's sums, and
        // this id is not one of those kept out of the totals.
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
