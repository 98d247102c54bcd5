/*
 * Follows newly created files from the per-file accounting to the two views drawn from it: a
 * listing of files by size for a time window, and a roll-up of the folders that gained the most.
 * The trees are built in memory, and apart from the empty report the tests use one fixed clock
 * value or plain totals, so the results do not depend on when they run. Report tests finish the
 * tree normally, which carries folder totals up to the root. Roll-up tests skip that step and set
 * each folder's totals by hand.
 */
#include "storage/history/arrival_report.h"
#include "storage/history/arrival_report_rollup.h"
#include "storage/tree/file_tree.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvalinth;
using corvalinth::testing::TreeBuilder;

namespace corvalinth {
// Google Test finds this printer by argument-dependent lookup, so it has to stand in the namespace
// that encloses the entry type. It makes a failed comparison readable.
void PrintTo(const ArrivalRollup::Entry& e, std::ostream* os)
{
    *os << "{" << e.path << ", " << e.name << ", " << e.bytes << ", " << e.fileCount << "}";
}
} // namespace corvalinth

namespace {

constexpr std::int64_t MB = 1'000'000;
const ArrivalCutoffs kCutoffs = ArrivalCutoffs::at(1'700'000'000);

// Totals as the finalisation leaves them, in every window at once.
Arrivals gained(std::int64_t bytes, std::int32_t count = 1)
{
    // The same figures go into all three windows, so the window a test asks for does not change
    // its result. The undated count keeps its default.
    Arrivals a;
    a.dayBytes = a.weekBytes = a.monthBytes = bytes;
    a.dayCount = a.weekCount = a.monthCount = count;
    return a;
}

std::vector<std::string> pathsOf(const std::vector<ArrivalRollup::Entry>& entries)
{
    // The order of the entries is kept, so comparing the result with a list of paths checks the
    // ranking as well as the selection.
    std::vector<std::string> paths;
    for (const auto& e : entries)
        paths.push_back(e.path);
    return paths;
}

// A tree whose folders carry exactly the given arrival totals (not
// finalised, so a test can also build totals no scan would produce).
struct RollupTree {
    // The root is /r, so a folder given as "a/b" is expected back as "/r/a/b".
    TreeBuilder builder{"/r"};
    RollupTree(std::initializer_list<std::pair<const char*, std::int64_t>> folders)
    {
        // The file count comes from whole division: 400'000'000 bytes give 400 files, 99'999'999
        // give 99.
        for (const auto& [path, bytes] : folders)
            builder.folder(path)->setArrivals(gained(bytes, static_cast<std::int32_t>(bytes / MB)));
        // Passing false keeps the totals as set above. If subfolders were added into their
        // parents, a with 500 MB and a/b with 400 MB would become 900 and 400, and the 80% cases
        // would test a different share.
        builder.finish(false);
    }
    // The defaults leave room for every entry the floor and order cases expect; the depth and
    // limit tests pass their own values.
    std::vector<std::string> listed(std::size_t limit = 6, int maxDepth = 4, ArrivalWindow w = ArrivalWindow::month)
    {
        return pathsOf(ArrivalRollup::entries(builder.root(), w, limit, maxDepth));
    }
};

} // namespace

TEST(ArrivalWindowTest, RawValuesLengthsAndCutoffs)
{
    // The lengths are whole days in seconds: 86'400 for one, 7 * 86'400 = 604'800 and 30 * 86'400
    // = 2'592'000. A month is therefore a fixed 30 days, not a calendar month.
    const std::map<std::string, std::pair<ArrivalWindow, std::int64_t>> expected = {
        {"day", {ArrivalWindow::day, 86'400}},
        {"week", {ArrivalWindow::week, 604'800}},
        {"month", {ArrivalWindow::month, 2'592'000}},
    };
    // Each name is read into its window and written back, so a name changed on one side only fails
    // here.
    for (const auto& [raw, want] : expected) {
        ASSERT_EQ(arrivalWindowFromRawValue(raw), want.first) << raw;
        EXPECT_EQ(rawValue(want.first), raw);
        EXPECT_EQ(length(want.first), want.second);
        EXPECT_EQ(cutoff(kCutoffs, want.first), kCutoffs.now - want.second);
    }
    // Matching is exact: another case, a trailing space or an empty name gives no window instead
    // of a default one.
    for (const char* other : {"Day", "", "year", "day "})
        EXPECT_EQ(arrivalWindowFromRawValue(other), std::nullopt) << other;
    EXPECT_EQ(allArrivalWindows[0], ArrivalWindow::day);
    EXPECT_EQ(allArrivalWindows[2], ArrivalWindow::month);
}

TEST(ArrivalReportTest, EmptyReportIsCompleteAndCutAtNow)
{
    // The default report reads the clock itself, so its time cannot be known in advance. Taking
    // the time before and after gives the bounds it must lie between.
    const ArrivalCutoffs before = ArrivalCutoffs::current();
    const ArrivalReport report;
    const ArrivalCutoffs after = ArrivalCutoffs::current();
    EXPECT_TRUE(report.files.empty());
    EXPECT_TRUE(report.isComplete);
    EXPECT_GE(report.cutoffs.now, before.now);
    EXPECT_LE(report.cutoffs.now, after.now);
    // The day cut-off has to come from the report's own clock value; a second clock reading could
    // differ by a second.
    EXPECT_EQ(report.cutoffs.day, report.cutoffs.now - 86'400);
    EXPECT_TRUE(report.listings(ArrivalWindow::month, 100).empty());
}

TEST(ArrivalReportTest, FilesOfAWindowLargestFirstInFoundOrderAndLimited)
{
    TreeBuilder b("/home/u");
    FileNode* a = b.file("a.mov", 30 * MB);
    FileNode* c = b.file("c.mov", 20 * MB);
    FileNode* d = b.file("d.mov", 20 * MB);
    FileNode* old = b.file("old.iso", 90 * MB);
    FileNode* week = b.file("week.zip", 50 * MB);
    const auto tree = b.finish();
    // The files are handed over neither by size nor by time, so the expected order must come from
    // sorting. Among the two files of 20 MB, c is given before d, and that order decides their
    // tie.
    const ArrivalReport report = ArrivalReport::fromScan(tree,
                                                         {
                                                             {c, kCutoffs.day, 20 * MB},
                                                             {old, kCutoffs.month, 90 * MB},
                                                             {a, kCutoffs.now, 30 * MB},
                                                             {week, kCutoffs.day - 1, 50 * MB},
                                                             {d, kCutoffs.day + 5, 20 * MB},
                                                         },
                                                         true, kCutoffs);
    // The flag passed before the cut-offs was true, and it comes back inverted as a report that is
    // not complete.
    EXPECT_FALSE(report.isComplete);

    struct Case {
        ArrivalWindow window;
        std::size_t limit;
        std::vector<FileNode*> expected;
    };
    // The windows nest: a file of the day also counts in the week and the month. week.zip, born
    // one second before the day cut-off, first appears in the week. The limit cuts after sorting,
    // so a limit of 2 keeps the largest two, and 0 gives an empty list.
    const Case cases[] = {
        {ArrivalWindow::day, 10, {a, c, d}}, // c and d: equal size, found order
        {ArrivalWindow::day, 2, {a, c}},
        {ArrivalWindow::day, 0, {}},
        {ArrivalWindow::week, 10, {week, a, c, d}},
        {ArrivalWindow::month, 10, {old, week, a, c, d}}, // born exactly at the month cut-off counts
    };
    for (const auto& k : cases) {
        std::vector<FileNode*> got;
        for (const ArrivalFile& f : report.filesIn(k.window, k.limit))
            got.push_back(f.node);
        EXPECT_EQ(got, k.expected) << rawValue(k.window) << " limit " << k.limit;
    }

    // The rows follow the same order and limit as the files: of the week's four files, those of 50
    // MB and 30 MB stay.
    const auto rows = report.listings(ArrivalWindow::week, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "week.zip");
    EXPECT_EQ(rows[0].path, "/home/u/week.zip");
    EXPECT_EQ(rows[0].bytes, 50 * MB);
    // The creation time counts whole seconds since the epoch, the same unit as the birth time
    // passed in.
    EXPECT_EQ(rows[0].created.time_since_epoch().count(), kCutoffs.day - 1);
    EXPECT_EQ(rows[1].path, "/home/u/a.mov");
}

// From the per-file accounting to the report and the roll-up, as a scan
// feeds them: only files over 10,000,000 bytes are listed, every recent file
// counts in the totals.
TEST(ArrivalReportTest, ScanAccountingFeedsListingsAndRollup)
{
    TreeBuilder b("/data");
    struct Planned {
        const char* path;
        std::int64_t bytes;
        std::int64_t born;
    };
    // The birth times cover each outcome: three files fall in the day, one exactly on the week
    // cut-off, one a second too old for the month, and one in the future, which counts as undated.
    const Planned planned[] = {
        {"inbox/exactly-ten.bin", 10'000'000, kCutoffs.now}, {"inbox/just-over.bin", 10'000'384, kCutoffs.now - 10},
        {"inbox/raw/take1.mov", 150 * MB, kCutoffs.day},     {"inbox/raw/caf\xC3\xA9-\xFF.mov", 60 * MB, kCutoffs.week},
        {"inbox/old.mov", 400 * MB, kCutoffs.month - 1},     {"inbox/future.mov", 400 * MB, kCutoffs.now + 1},
    };
    // Each folder first collects only the files directly in it; looking up a new folder starts it
    // with empty totals.
    std::map<FileNode*, Arrivals> own;
    std::vector<ArrivalFile> listed;
    for (const auto& p : planned) {
        FileNode* node = b.file(p.path, p.bytes);
        // The call does two things: it adds the file to its folder's totals and says whether to
        // list it. It has to run for every file, since a file too small for the list still counts
        // in the totals.
        if (accountArrival(own[node->parent()], kCutoffs, p.born, p.bytes))
            listed.push_back({node, p.born, p.bytes});
    }
    // The totals must be set before the tree is finished, because finishing carries them up; the
    // root gets its figures below that way.
    for (auto& [folder, arrivals] : own)
        folder->setArrivals(arrivals);
    const auto tree = b.finish();
    const ArrivalReport report = ArrivalReport::fromScan(tree, listed, false, kCutoffs);

    std::vector<std::string> names;
    for (const auto& row : report.listings(ArrivalWindow::month, 100))
        names.push_back(row.name);
    // The order is by size: 150 MB, 60 MB, then 10'000'384 bytes. The byte 0xFF is not valid UTF-8
    // and must come through in the name unchanged.
    EXPECT_EQ(names, (std::vector<std::string>{"take1.mov", std::string("caf\xC3\xA9-\xFF.mov"), "just-over.bin"}));

    const Arrivals& total = b.root()->arrivals();
    // The four are exactly-ten, just-over, take1 and the 60 MB file. old.mov has a date but lies
    // in no window, so it is in neither this count nor the undated one.
    EXPECT_EQ(total.monthCount, 4);
    EXPECT_EQ(total.monthBytes, 10'000'000 + 10'000'384 + 150 * MB + 60 * MB);
    EXPECT_EQ(total.dayCount, 3);
    EXPECT_EQ(total.undated, 1);

    // inbox holds 230,000,384 bytes of month arrivals, raw 210,000,000:
    // raw holds more than 80% of it, so raw stands for the gain.
    auto month = ArrivalRollup::entries(b.root(), ArrivalWindow::month, 6, 4);
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(month[0], (ArrivalRollup::Entry{"/data/inbox/raw", "raw", 210 * MB, 2}));
    // In the day window raw has 150,000,000 of inbox's 170,000,384: still 80%.
    EXPECT_EQ(pathsOf(ArrivalRollup::entries(b.root(), ArrivalWindow::day, 6, 4)),
              std::vector<std::string>{"/data/inbox/raw"});
}

TEST(ArrivalRollupTest, FloorDescendantShareAndOrder)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, std::int64_t>> folders;
        std::vector<std::string> expected;
    };
    // The floor is 100'000'000 bytes, inclusive, and the 80% share is inclusive too: 400 of 500 MB
    // replaces the parent, one byte less lists both. In the chain, b holds 82% of a and c about
    // 98% of b, so only c stays. The last case has a name of 4 bytes but 2 characters, which ranks
    // behind the 3 characters of abc.
    const Case cases[] = {
        {"exactly the floor is listed", {{"a", 100'000'000}}, {"/r/a"}},
        {"below the floor: neither listed nor entered", {{"a", 99'999'999}, {"a/inner", 150 * MB}}, {}},
        {"a subfolder with 80% takes the parent's place", {{"a", 500 * MB}, {"a/b", 400 * MB}}, {"/r/a/b"}},
        {"just under 80%: both, larger first", {{"a", 500 * MB}, {"a/b", 399'999'999}}, {"/r/a", "/r/a/b"}},
        {"a chain hands the gain down to the deepest folder",
         {{"a", 500 * MB}, {"a/b", 410 * MB}, {"a/b/c", 400 * MB}},
         {"/r/a/b/c"}},
        {"equal bytes: the longer path first", {{"x", 200 * MB}, {"longer", 200 * MB}}, {"/r/longer", "/r/x"}},
        {"equal bytes and length: found order", {{"ab", 200 * MB}, {"cd", 200 * MB}}, {"/r/ab", "/r/cd"}},
        {"characters, not bytes, measure the length",
         {{"\xC3\xA9\xC3\xA9", 200 * MB}, {"abc", 200 * MB}},
         {"/r/abc", "/r/\xC3\xA9\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        RollupTree t(c.folders);
        EXPECT_EQ(t.listed(), c.expected) << c.what;
    }
}

TEST(ArrivalRollupTest, DepthLimitWindowAndCounts)
{
    // Each level keeps 70% of its parent's gain, so no level hides another.
    RollupTree t({{"l1", 1'000 * MB},
                  {"l1/l2", 700 * MB},
                  {"l1/l2/l3", 490 * MB},
                  {"l1/l2/l3/l4", 343 * MB},
                  {"l1/l2/l3/l4/l5", 240 * MB},
                  {"l1/l2/l3/l4/l5/l6", 168 * MB}});
    const std::string l5 = "/r/l1/l2/l3/l4/l5";
    // Depth counts from 0 at the folders directly below the root, so l5 is at depth 4. l6 is left
    // out by depth alone: its 168 MB are above the floor.
    EXPECT_EQ(t.listed(10, 4), (std::vector<std::string>{"/r/l1", "/r/l1/l2", "/r/l1/l2/l3", "/r/l1/l2/l3/l4", l5}));
    EXPECT_EQ(t.listed(10, 0), std::vector<std::string>{"/r/l1"});
    // A depth below 0 excludes even the first level and gives an empty list.
    EXPECT_EQ(t.listed(10, -1), std::vector<std::string>{});
    EXPECT_EQ(t.listed(2, 4), (std::vector<std::string>{"/r/l1", "/r/l1/l2"}));
    EXPECT_EQ(t.listed(0, 4), std::vector<std::string>{});

    // The window picks the totals read, and the count comes with them.
    TreeBuilder b("/");
    Arrivals a;
    a.monthBytes = 300 * MB;
    a.monthCount = 12;
    a.weekBytes = 120 * MB;
    a.weekCount = 5;
    a.dayBytes = 50 * MB;
    a.dayCount = 2;
    b.folder("srv")->setArrivals(a);
    b.file("loose.iso", 900 * MB); // files are never candidates
    b.finish(false);
    // With the root at "/", the path must be "/srv" with a single slash.
    EXPECT_EQ(ArrivalRollup::entries(b.root(), ArrivalWindow::week, 6, 4),
              (std::vector<ArrivalRollup::Entry>{{"/srv", "srv", 120 * MB, 5}}));
    EXPECT_EQ(ArrivalRollup::entries(b.root(), ArrivalWindow::month, 6, 4)[0].fileCount, 12);
    // The day's 50 MB are below the floor, though the same folder is listed for the week and the
    // month.
    EXPECT_TRUE(ArrivalRollup::entries(b.root(), ArrivalWindow::day, 6, 4).empty());
}
