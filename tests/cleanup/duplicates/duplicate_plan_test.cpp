#include "cleanup/duplicates/duplicate_finder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::writeFile;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKept = "kept — no other copy of this content is still on disk";

class DuplicatePlan : public corvalinth::testing::TempHomeTest {
protected:
    // A group of identical copies written at the given paths, stamped as the
    // finder would have stamped them, keeper marked.
    DuplicateGroup group(const std::vector<fs::path>& paths)
    {
        DuplicateGroup g;
        g.id = "digest";
        g.size = 50'000;
        for (const auto& p : paths) {
            writeFile(p, 50'000, 5);
            DuplicateFile f;
            f.path = p.string();
            f.name = p.filename().string();
            f.allocated = 53'248;
            f.stamp = FileStamp::read(f.path);
            f.modified = f.stamp->modifiedSeconds;
            g.files.push_back(f);
        }
        if (auto k = DuplicateFinder::suggestKeeper(g.files))
            g.files[*k].isKeeper = true;
        return g;
    }

    std::string reasonFor(const DuplicateRemovalPlan& plan, const std::string& path)
    {
        for (const auto& [p, reason] : plan.skipped)
            if (p == path)
                return reason;
        return "";
    }

    // Writes a new file in place of `path` with the same length and
    // modification time (a different file as far as content goes).
    void replaceKeepingLengthAndTime(const std::string& path, bool removeFirst)
    {
        struct stat old {};
        ASSERT_EQ(::lstat(path.c_str(), &old), 0);
        if (removeFirst)
            fs::remove(path); // ext4 may hand the same inode number straight back
        const std::string temporary = path + ".new";
        writeFile(removeFirst ? path : temporary, 50'000, 9);
        if (!removeFirst)
            fs::rename(temporary, path);
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // Rewrites part of `path` in place (same inode, same length) and puts its
    // modification time back, as `rsync --inplace --times` does.
    void editInPlaceKeepingLengthAndTime(const std::string& path)
    {
        // Kernels before 6.13 advance file times only once per clock tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        struct stat old {};
        ASSERT_EQ(::lstat(path.c_str(), &old), 0);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "edited", 6, 1'000), 6);
        ::close(fd);
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
};

// What every plan must hold: each group keeps at least one copy, and nothing
// kept in place of a moved copy is inside a trash folder.
void expectSafe(const DuplicateRemovalPlan& plan, const std::vector<DuplicateGroup>& groups)
{
    std::set<std::string> moving(plan.paths.begin(), plan.paths.end());
    for (const auto& g : groups) {
        std::size_t moved = 0;
        for (const auto& f : g.files)
            moved += moving.count(f.path);
        EXPECT_LT(moved, g.files.size()) << "every copy of " << g.id << " would move";
    }
    for (const auto& [path, kept] : plan.keptAgainst) {
        EXPECT_FALSE(moving.count(kept.path)) << kept.path;
        EXPECT_FALSE(DuplicateFinder::isInsideTrash(kept.path)) << kept.path;
    }
}

} // namespace

TEST_F(DuplicatePlan, SelectingEveryCopyKeepsTheMarkedKeeper)
{
    auto g = group({home() / "Documents/a.bin", home() / "b/c/a.bin", home() / "b/a.bin"});
    ASSERT_TRUE(g.files[0].isKeeper);
    std::set<std::string> all;
    for (const auto& f : g.files)
        all.insert(f.path);
    auto plan = DuplicateFinder::planRemoval({g}, all);
    EXPECT_EQ(plan.paths, (std::vector<std::string>{g.files[1].path, g.files[2].path}));
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0], std::make_pair(g.files[0].path, std::string(kKept)));
    EXPECT_EQ(plan.keptAgainst.at(g.files[1].path).path, g.files[0].path);
    EXPECT_EQ(plan.bytes.at(g.files[1].path), 53'248);
    EXPECT_EQ(plan.stamps.at(g.files[2].path), *g.files[2].stamp);
    expectSafe(plan, {g});
}

TEST_F(DuplicatePlan, DeletedUnselectedCopyMakesTheSelectedOneStay)
{
    auto g = group({home() / "x/a.bin", home() / "y/a.bin"});
    fs::remove(g.files[0].path);
    auto plan = DuplicateFinder::planRemoval({g}, {g.files[1].path});
    EXPECT_TRUE(plan.paths.empty());
    EXPECT_EQ(reasonFor(plan, g.files[1].path), kKept);
}

TEST_F(DuplicatePlan, EveryReasonACopyIsNotMoved)
{
    auto g = group({home() / "keep/a.bin", home() / "changed/a.bin", home() / "reborn/a.bin", home() / "gone/a.bin",
                    home() / "unverified/a.bin", home() / "fine/a.bin", home() / "edited/a.bin"});
    replaceKeepingLengthAndTime(g.files[1].path, false);
    replaceKeepingLengthAndTime(g.files[2].path, true);
    fs::remove(g.files[3].path);
    g.files[4].stamp.reset();
    editInPlaceKeepingLengthAndTime(g.files[6].path);
    std::set<std::string> selection;
    for (std::size_t i = 1; i < g.files.size(); ++i)
        selection.insert(g.files[i].path);
    selection.insert("/not/in/any/group");

    auto plan = DuplicateFinder::planRemoval({g}, selection);
    EXPECT_EQ(plan.paths, std::vector<std::string>{g.files[5].path});
    EXPECT_EQ(reasonFor(plan, g.files[1].path), "changed since it was compared");
    EXPECT_EQ(reasonFor(plan, g.files[2].path), "changed since it was compared");
    EXPECT_EQ(reasonFor(plan, g.files[3].path), "gone, or no longer a regular file");
    EXPECT_EQ(reasonFor(plan, g.files[4].path), "was never verified");
    EXPECT_EQ(reasonFor(plan, g.files[6].path), "changed since it was compared");
    EXPECT_EQ(plan.skipped.size(), 5u);

    // A folder now standing where a copy was is gone as a file.
    fs::remove(g.files[5].path);
    fs::create_directory(g.files[5].path);
    plan = DuplicateFinder::planRemoval({g}, {g.files[5].path});
    EXPECT_EQ(reasonFor(plan, g.files[5].path), "gone, or no longer a regular file");
}

TEST_F(DuplicatePlan, NoVerifiedCopyLeftMovesNothing)
{
    auto g = group({home() / "p/a.bin", home() / "q/a.bin"});
    replaceKeepingLengthAndTime(g.files[0].path, false);
    replaceKeepingLengthAndTime(g.files[1].path, false);
    auto plan = DuplicateFinder::planRemoval({g}, {g.files[1].path});
    EXPECT_TRUE(plan.paths.empty());
    EXPECT_EQ(reasonFor(plan, g.files[1].path), "skipped — no verified copy of this content remains");
}

TEST_F(DuplicatePlan, ACopyInsideATrashIsNeverTheOneKept)
{
    // Home trash, and per-volume trash folders wherever they sit.
    for (const fs::path& trashed : {dataHome() / "Trash/files/a.bin", home() / ".Trash-1000/files/a.bin",
                                    home() / "vol/.Trash/1000/files/a.bin"}) {
        auto g = group({trashed, home() / "Documents/a.bin"});
        auto plan = DuplicateFinder::planRemoval({g}, {g.files[1].path});
        EXPECT_TRUE(plan.paths.empty()) << trashed;
        EXPECT_EQ(reasonFor(plan, g.files[1].path), kKept) << trashed;

        // With a third copy outside the trash, that one stays instead.
        auto h = group({trashed, home() / "Documents/a.bin", home() / "Music/a.bin"});
        plan = DuplicateFinder::planRemoval({h}, {h.files[1].path});
        EXPECT_EQ(plan.paths, std::vector<std::string>{h.files[1].path});
        EXPECT_EQ(plan.keptAgainst.at(h.files[1].path).path, h.files[2].path);
        expectSafe(plan, {h});
    }
    EXPECT_FALSE(DuplicateFinder::isInsideTrash((home() / "Trash/x").string()));
    EXPECT_FALSE(DuplicateFinder::isInsideTrash((home() / ".Trash-abc/x").string()));
}

TEST_F(DuplicatePlan, EmptyOrForeignSelectionGivesAnEmptyPlan)
{
    auto g = group({home() / "p/a.bin", home() / "q/a.bin"});
    for (const std::set<std::string>& selection : {std::set<std::string>{}, std::set<std::string>{"/else"}}) {
        auto plan = DuplicateFinder::planRemoval({g}, selection);
        EXPECT_TRUE(plan.paths.empty());
        EXPECT_TRUE(plan.skipped.empty());
        EXPECT_TRUE(plan.keptAgainst.empty());
    }
}

// Two entries of a group can name one file: the same path listed twice, a
// path spelled through a linked folder, or a hard link. Moving one of them
// moves (or leaves nothing but) the other, so it can never be the copy kept.
TEST_F(DuplicatePlan, TheCopyThatStaysIsNeverTheSameFileAsAMovedOne)
{
    auto g = group({home() / "real/a.bin", home() / "other/a.bin"});
    fs::create_directory_symlink(home() / "real", home() / "alias");
    fs::create_hard_link(home() / "real/a.bin", home() / "real/b.bin");
    // A new link changes the file's change time: stamped as compared after it.
    for (auto& f : g.files)
        f.stamp = FileStamp::read(f.path);
    const std::string real = (home() / "real/a.bin").string();
    const std::string other = (home() / "other/a.bin").string();
    for (const std::string& twin : {(home() / "alias/a.bin").string(), (home() / "real/b.bin").string(), real}) {
        DuplicateGroup h = g;
        DuplicateFile copy = h.files[0];
        copy.path = twin;
        copy.isKeeper = false;
        h.files.insert(h.files.begin(), copy); // listed before the real copy
        h.files[2].isKeeper = false;

        // Only the real copy selected: the twin is no copy of its own, the
        // other file stays.
        auto plan = DuplicateFinder::planRemoval({h}, {real});
        if (twin != real) {
            ASSERT_EQ(plan.paths, std::vector<std::string>{real}) << twin;
            EXPECT_EQ(plan.keptAgainst.at(real).path, other) << twin;
        }

        // Both spellings and the other file selected: one file must stay.
        plan = DuplicateFinder::planRemoval({h}, {real, twin, other});
        struct stat kept {};
        for (const auto& p : plan.paths) {
            struct stat moved {};
            ASSERT_EQ(::stat(p.c_str(), &moved), 0);
            ASSERT_EQ(::stat(plan.keptAgainst.at(p).path.c_str(), &kept), 0);
            EXPECT_FALSE(moved.st_dev == kept.st_dev && moved.st_ino == kept.st_ino) << twin << " " << p;
        }
    }
}

// A per-volume trash reached through a linked folder is still a trash: the
// copy there may be emptied away, so it cannot be the one that stays.
TEST_F(DuplicatePlan, AVolumeTrashReachedThroughALinkIsStillATrash)
{
    fs::create_directories(home() / "vol/.Trash-1000/files");
    fs::create_directory_symlink(home() / "vol/.Trash-1000/files", home() / "vlink");
    auto g = group({home() / "vlink/a.bin", home() / "Documents/a.bin"});
    EXPECT_TRUE(DuplicateFinder::isInsideTrash(g.files[0].path));
    auto plan = DuplicateFinder::planRemoval({g}, {g.files[1].path});
    EXPECT_TRUE(plan.paths.empty());
    EXPECT_EQ(reasonFor(plan, g.files[1].path), kKept);
}

// A copy moves by one name; while its data keeps another, the move frees
// nothing, and the plan counts the names the data has when the plan is made.
// A name added or removed after the comparison changes the file's change
// time, so such a copy is no longer the one compared; where a file system
// keeps no change time the plan still counts by the names it finds.
TEST_F(DuplicatePlan, ACopyWhoseDataKeepsAnotherNameFreesNothing)
{
    const struct {
        const char* what;
        int keeperNames;     // names of the kept copy's data
        int namesCompared;   // names of the ticked copy's data when compared
        int namesNow;        // ... when the plan is made
        bool changeTimeKept; // the file system records the change of names
        bool planned;
        std::int64_t bytes;
    } cases[] = {
        {"one name", 1, 1, 1, true, true, 53'248},
        {"another name elsewhere", 1, 2, 2, true, true, 0},
        {"three names", 1, 3, 3, true, true, 0},
        {"the kept copy has another name", 2, 1, 1, true, true, 53'248},
        {"a name added since", 1, 1, 2, true, false, 0},
        {"its other name removed since", 1, 2, 1, true, false, 0},
        {"a name added, no change time", 1, 1, 2, false, true, 0},
        {"its other name removed, no change time", 1, 2, 1, false, true, 53'248},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path folder = home() / std::to_string(n++);
        const fs::path backup = home() / "Backup" / folder.filename();
        fs::create_directories(backup);
        auto g = group({folder / "keep/a.bin", folder / "tick/a.bin"});
        ASSERT_TRUE(g.files[0].isKeeper) << c.what;
        auto name = [&](int i, const char* copy) { return backup / (std::string(copy) + std::to_string(i)); };
        for (int i = 1; i < c.keeperNames; ++i)
            fs::create_hard_link(g.files[0].path, name(i, "keep"));
        for (int i = 1; i < c.namesCompared; ++i)
            fs::create_hard_link(g.files[1].path, name(i, "tick"));
        for (auto& f : g.files)
            f.stamp = FileStamp::read(f.path); // compared now
        g.files[0].links = static_cast<std::uint32_t>(c.keeperNames);
        g.files[1].links = static_cast<std::uint32_t>(c.namesCompared);

        // Kernels before 6.13 advance file times only once per clock tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = c.namesCompared; i < c.namesNow; ++i)
            fs::create_hard_link(g.files[1].path, name(i, "tick"));
        for (int i = c.namesNow; i < c.namesCompared; ++i)
            fs::remove(name(i, "tick"));
        if (!c.changeTimeKept)
            g.files[1].stamp = FileStamp::read(g.files[1].path);

        auto plan = DuplicateFinder::planRemoval({g}, {g.files[1].path});
        if (!c.planned) {
            EXPECT_TRUE(plan.paths.empty()) << c.what;
            EXPECT_EQ(reasonFor(plan, g.files[1].path), "changed since it was compared") << c.what;
            continue;
        }
        ASSERT_EQ(plan.paths, std::vector<std::string>{g.files[1].path}) << c.what;
        EXPECT_EQ(plan.bytes.at(g.files[1].path), c.bytes) << c.what;
        EXPECT_EQ(plan.keptAgainst.at(g.files[1].path).path, g.files[0].path) << c.what;
    }
}
