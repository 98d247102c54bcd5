#include "model/removal/duplicate_removal.h"
#include "tests/model/removal/removal_fixture.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

class DuplicateRemovalTest : public RemovalTest {
protected:
    // A group of identical real files, stamped as the comparison stamps them;
    // the copy at `keeper` is the suggested keeper.
    DuplicateGroup makeGroup(const std::string& folder, int copies, unsigned seed, int keeper = 0)
    {
        DuplicateGroup g;
        g.id = folder;
        for (int i = 0; i < copies; ++i) {
            const fs::path p = home() / folder / ("copy" + std::to_string(i) + ".bin");
            writeFile(p, 40'000, seed);
            DuplicateFile f;
            f.path = plainPath(p);
            f.name = p.filename().string();
            f.allocated = 40'960;
            f.stamp = FileStamp::read(f.path);
            f.isKeeper = i == keeper;
            g.files.push_back(f);
        }
        g.size = 40'000;
        return g;
    }

    static std::vector<std::string> reasonsOf(const Trash::Outcome& o)
    {
        std::vector<std::string> out;
        for (const auto& f : o.failed)
            out.push_back(f.path + ": " + f.reason);
        return out;
    }

    // Rewrites a file with other content of the same length.
    static void rewrite(const std::string& path) { writeFile(path, 40'000, 99); }
    // Rewrites part of a file in place and puts its modification time back,
    // as `rsync --inplace --times` does: same inode, length and time.
    static void editInPlaceKeepingTime(const std::string& path)
    {
        // Kernels before 6.13 advance file times only once per clock tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        struct stat old {};
        ASSERT_EQ(::lstat(path.c_str(), &old), 0);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "edited", 6, 100), 6);
        ::close(fd);
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
};

TEST_F(DuplicateRemovalTest, TickingEveryCopyMovesAllButOneAndTheGroupLeaves)
{
    std::vector<DuplicateGroup> groups = {makeGroup("photos", 3, 1, 1), makeGroup("music", 3, 2)};
    const auto& photos = groups[0].files;
    std::set<std::string> selection = {photos[0].path, photos[1].path, photos[2].path, groups[1].files[2].path};
    const std::set<std::string> everyPhoto = {photos[0].path, photos[1].path, photos[2].path};
    const std::string keeper = photos[1].path, first = photos[0].path, third = photos[2].path;
    const std::string music2 = groups[1].files[2].path;

    submitAndWait([groups, selection] { return prepareDuplicateRemoval(groups, selection); },
                  [&](const MovedPaths& moved) { pruneDuplicateGroups(groups, selection, moved); });

    ASSERT_TRUE(model->removals().lastOutcome());
    const Trash::Outcome& receipt = *model->removals().lastOutcome();
    EXPECT_EQ(receipt.subject, "3 duplicates");
    EXPECT_EQ(receipt.moved, (std::vector<std::string>{first, third, music2}));
    EXPECT_EQ(receipt.reclaimed, 3 * 40'960);
    ASSERT_EQ(receipt.failed.size(), 1u);
    EXPECT_EQ(receipt.failed[0].path, keeper);
    EXPECT_EQ(receipt.failed[0].reason, "kept \u2014 no other copy of this content is still on disk");
    EXPECT_TRUE(fs::exists(keeper));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(soundsPlayed, 1);

    // The photos group is down to one copy and leaves; music keeps its two, in order.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, "music");
    ASSERT_EQ(groups[0].files.size(), 2u);
    EXPECT_EQ(groups[0].files[1].path, plainPath(home() / "music/copy1.bin"));
    // The kept photo left with its group, so its tick goes too: no tick is
    // left that no group holds.
    EXPECT_TRUE(selection.empty());

    // The standard tools see what moved and can put it back.
    const auto listed = trashList();
    EXPECT_TRUE(listed.count(first) && listed.count(third) && listed.count(music2)) << listed.size();
    EXPECT_TRUE(trashRestore(first));
    EXPECT_EQ(FileStamp::read(first)->size, 40'000);
}

TEST_F(DuplicateRemovalTest, ACopyChangedAfterComparingStaysWithTheReason)
{
    struct Case {
        const char* name;
        bool beforeStart; // changed before the removal started, or while it runs
        bool inPlace;     // edited in place with its time restored, or rewritten
        const char* reason;
    };
    for (const Case& c : {Case{"before", true, false, "changed since it was compared"},
                          Case{"during", false, false, "changed before it could be moved"},
                          Case{"before-in-place", true, true, "changed since it was compared"},
                          Case{"during-in-place", false, true, "changed before it could be moved"}}) {
        auto change = [&](const std::string& path) {
            if (c.inPlace)
                editInPlaceKeepingTime(path);
            else
                rewrite(path);
        };
        std::vector<DuplicateGroup> groups = {makeGroup(std::string("g-") + c.name, 3, 5)};
        const std::string keeper = groups[0].files[0].path;
        const std::string a = groups[0].files[1].path, b = groups[0].files[2].path;
        if (c.beforeStart)
            change(b);
        RemovalDecision d = prepareDuplicateRemoval(groups, {a, b});
        ASSERT_EQ(d.kind, RemovalDecision::Kind::run) << c.name;
        Trash::Outcome o = d.run.work([&](int done, int, const std::string&) {
            if (!c.beforeStart && done == 1)
                change(b); // between the first and the second copy
        });
        EXPECT_EQ(o.moved, (std::vector<std::string>{a})) << c.name;
        EXPECT_EQ(reasonsOf(o), (std::vector<std::string>{b + ": " + c.reason})) << c.name;
        EXPECT_TRUE(fs::exists(b) && fs::exists(keeper)) << c.name;
    }
}

// The receipt counts what the moves free: a copy whose data keeps another
// name moves, ticked by hand, and adds nothing; one that gains a name while
// the run is on its way is no longer the copy compared and stays.
TEST_F(DuplicateRemovalTest, TheReceiptCountsOnlyWhatTheMovesFree)
{
    std::vector<DuplicateGroup> groups = {makeGroup("g", 4, 13)};
    auto& files = groups[0].files;
    const fs::path backup = home() / "Backup";
    fs::create_directories(backup);
    fs::create_hard_link(files[1].path, backup / "copy1.bin");
    files[1].stamp = FileStamp::read(files[1].path); // compared with its second name
    files[1].links = 2;
    const std::string linked = files[1].path, plain = files[2].path, gainsAName = files[3].path;

    RemovalDecision d = prepareDuplicateRemoval(groups, {linked, plain, gainsAName});
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    Trash::Outcome o = d.run.work([&](int done, int, const std::string&) {
        if (done == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // a clock tick for the change time
            fs::create_hard_link(gainsAName, backup / "copy3.bin");
        }
    });
    EXPECT_EQ(o.moved, (std::vector<std::string>{linked, plain}));
    EXPECT_EQ(o.reclaimed, 40'960);
    EXPECT_EQ(reasonsOf(o), (std::vector<std::string>{gainsAName + ": changed before it could be moved"}));
    EXPECT_TRUE(fs::exists(backup / "copy1.bin"));
}

TEST_F(DuplicateRemovalTest, KeeperDeletedMidRunStopsEveryCopyKeptAgainstIt)
{
    std::vector<DuplicateGroup> groups = {makeGroup("g", 4, 7)};
    const auto files = groups[0].files;
    RemovalDecision d = prepareDuplicateRemoval(groups, {files[1].path, files[2].path, files[3].path});
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(d.run.subject, "3 duplicates");
    Trash::Outcome o = d.run.work([&](int done, int, const std::string&) {
        if (done == 1)
            fs::remove(files[0].path); // the unticked copy kept in their place
    });
    EXPECT_EQ(o.moved, (std::vector<std::string>{files[1].path}));
    const std::string gone =
        "the copy this one was kept against is gone \u2014 nothing was moved, so you still have this one";
    EXPECT_EQ(reasonsOf(o), (std::vector<std::string>{files[2].path + ": " + gone, files[3].path + ": " + gone}));
    EXPECT_TRUE(fs::exists(files[2].path) && fs::exists(files[3].path));
}

TEST_F(DuplicateRemovalTest, APlanThatMovesNothingGivesAReceiptWithoutARun)
{
    std::vector<DuplicateGroup> groups = {makeGroup("g", 3, 3)};
    const auto files = groups[0].files;
    for (const auto& f : files)
        rewrite(f.path); // every copy changed since the comparison
    const auto generation = model->removals().generation();
    submitAndWait([groups, files] { return prepareDuplicateRemoval(groups, {files[1].path, files[2].path}); });
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "2 files");
    EXPECT_TRUE(model->removals().lastOutcome()->moved.empty());
    EXPECT_EQ(model->removals().lastOutcome()->failed.size(), 2u);
    EXPECT_EQ(model->removals().generation(), generation);
    EXPECT_EQ(soundsPlayed, 0);

    // Nothing ticked at all: nothing happens, and the receipt stays.
    submitAndWait([groups] { return prepareDuplicateRemoval(groups, {}); });
    EXPECT_EQ(model->removals().lastOutcome()->subject, "2 files");
}

TEST_F(DuplicateRemovalTest, CountedSubjectsKeepBareDigitsInALocaleThatGroups)
{
    GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    const std::vector<DuplicateGroup> groups = {makeGroup("many", 1001, 5)};
    std::set<std::string> ticked;
    for (std::size_t i = 1; i < groups[0].files.size(); ++i)
        ticked.insert(groups[0].files[i].path);
    const RemovalDecision run = prepareDuplicateRemoval(groups, ticked);
    ASSERT_EQ(run.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(run.run.subject, "1000 duplicates");

    // Every ticked copy gone since the comparison: a receipt of the files kept back.
    for (const auto& path : ticked)
        fs::remove(path);
    const RemovalDecision refused = prepareDuplicateRemoval(groups, ticked);
    ASSERT_EQ(refused.kind, RemovalDecision::Kind::refusal);
    EXPECT_EQ(refused.refusal.subject, "1000 files");
}

TEST_F(DuplicateRemovalTest, PerCopyChecksInOrder)
{
    std::vector<DuplicateGroup> groups = {makeGroup("g", 2, 11)};
    const auto copy = groups[0].files[1];
    const auto keeper = groups[0].files[0];
    std::map<std::string, FileStamp> stamps = {{copy.path, *copy.stamp}};
    std::map<std::string, DuplicateRemovalPlan::Kept> kept = {{copy.path, {keeper.path, *keeper.stamp}}};
    std::map<std::string, DuplicateRemovalPlan::Kept> keptChanged = {{copy.path, {keeper.path, *copy.stamp}}};

    EXPECT_EQ(verifyDuplicateBeforeMove(copy.path, {}, kept), "was never verified");
    EXPECT_EQ(verifyDuplicateBeforeMove(copy.path, stamps, kept), std::nullopt);
    EXPECT_EQ(verifyDuplicateBeforeMove(copy.path, stamps, {}),
              "Corvalinth did not record which copy this one was kept against, so it will not move it. Compare again.");
    EXPECT_EQ(verifyDuplicateBeforeMove(copy.path, stamps, keptChanged),
              "the copy this one was kept against has changed \u2014 nothing was moved");
    fs::remove(copy.path);
    EXPECT_EQ(verifyDuplicateBeforeMove(copy.path, stamps, kept), "gone before it could be moved");
}

} // namespace
