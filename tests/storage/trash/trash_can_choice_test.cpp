// Which trash an item of another disk goes to, and the order in which a move
// writes its record and renames the item: the record comes first, and an item
// whose record cannot be written stays where it is.
#include "platform/freedesktop_trash.h"
#include "storage/trash/trash.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/run_as.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using corvalinth::Trash;
using corvalinth::platform::TrashCan;
using namespace corvalinth::testing;

namespace {

// Moves real files with Trash::move, then reads the file system to see which trash received them
// and what was left behind. Items on a tmpfs mounted below root() exercise the choice between a
// disk's shared and per-user trash, while items in the home go to the Trash under dataHome(). The
// rename test talks to its hook through file-level variables, which must be set before the hook is
// installed. The two failure tests block the record by permissions and by a full disk, and both
// use movesNothing to check that the item did not budge.
class TrashCanChoiceTest : public TempHomeTest {
protected:
    fs::path root() const { return home() / "work"; }

    // Carries the identity and size found by measureItem into the request, together with the root
    // it was measured under. movesNothing uses the bare-path form of move instead.
    Trash::Item measured(const fs::path& p) const
    {
        auto m = Trash::measureItem(p.string(), false, {}, {});
        return {p.string(), root().string(), m.identity, m.bytes};
    }
};

TEST_F(TrashCanChoiceTest, ADisksSharedTrashIsUsedOnlyWhenItIsARealStickyFolder)
{
    const fs::path disk = root() / "disk";
    fs::create_directories(disk);
    TmpfsMount tmpfs(disk, "4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string uid = std::to_string(geteuid());
    const fs::path ownCan = disk / (".Trash-" + uid);
    // A shared .Trash serves several users, so the files are expected one level down, in a folder
    // named after the user id.
    const fs::path sharedCan = disk / ".Trash" / uid;
    const fs::path elsewhere = disk / "sticky-elsewhere";

    struct Case {
        const char* what;
        std::function<void()> make; // prepares $topdir/.Trash (or leaves it out)
        bool shared;                // true: $topdir/.Trash/$uid; false: $topdir/.Trash-$uid
    };
    const Case cases[] = {
        {"no .Trash", [] {}, false},
        {"a real folder with the sticky bit",
         [&] {
             fs::create_directory(disk / ".Trash");
             // The mode is set in a separate step because create_directory is subject to the umask
             // and does not set the sticky bit.
             fs::permissions(disk / ".Trash", fs::perms::all | fs::perms::sticky_bit);
         },
         true},
        {"a real folder without the sticky bit",
         [&] {
             fs::create_directory(disk / ".Trash");
             fs::permissions(disk / ".Trash", fs::perms::all);
         },
         false},
        {"a link to a folder with the sticky bit",
         [&] {
             fs::create_directory(elsewhere);
             // The target would qualify if it were .Trash itself, so the link is the one thing
             // that can rule this case out.
             fs::permissions(elsewhere, fs::perms::all | fs::perms::sticky_bit);
             fs::create_directory_symlink(elsewhere, disk / ".Trash");
         },
         false},
        {"a file", [&] { writeText(disk / ".Trash", "not a folder"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one mount, so the trash and docs of the previous case must go first.
        // remove_all deletes a link itself and not the folder it leads to.
        for (const auto& entry : fs::directory_iterator(disk))
            fs::remove_all(entry.path());
        c.make();
        writeText(disk / "docs" / "report.txt", "on the other disk");

        auto outcome = Trash::move({measured(disk / "docs" / "report.txt")});
        ASSERT_EQ(outcome.moved.size(), 1u) << (outcome.failed.empty() ? "" : outcome.failed[0].reason);
        const fs::path used = c.shared ? sharedCan : ownCan;
        const fs::path unused = c.shared ? ownCan : sharedCan;
        EXPECT_EQ(readAll(used / "files" / "report.txt"), "on the other disk");
        // On another disk the record holds the path relative to that disk's top, here
        // docs/report.txt. The line breaks around it make the search match the whole line and not
        // the end of an absolute path.
        EXPECT_NE(readAll(used / "info" / "report.txt.trashinfo").find("\nPath=docs/report.txt\n"), std::string::npos);
        // When .Trash is a plain file, a path below it cannot exist, and symlink_status answers
        // "not found" instead of throwing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(unused)));
        // Nothing was made through the link, in the folder it leads to.
        if (fs::exists(elsewhere)) {
            EXPECT_TRUE(fs::is_empty(elsewhere));
        }
        EXPECT_FALSE(fs::exists(dataHome() / "Trash" / "files" / "report.txt"));
    }
}

// What the hook saw when the item was about to be renamed into files/.
struct SeenBeforeRename {
    // The starting values of the two flags are the ones the test rejects, so a hook that never ran
    // cannot pass for a correct order.
    int calls = 0;
    std::string infoText;
    bool itemStillInPlace = false;
    bool alreadyInFiles = true;
};
SeenBeforeRename seen;
fs::path watchedItem;
fs::path watchedTrash;

void noteBeforeRename(const std::string& trashName)
{
    seen.calls += 1;
    // The same trash name serves both halves: the record adds .trashinfo to it, the item in files/
    // bears it as it is.
    seen.infoText = readAll(watchedTrash / "info" / (trashName + ".trashinfo"));
    seen.itemStillInPlace = fs::exists(fs::symlink_status(watchedItem));
    seen.alreadyInFiles = fs::exists(fs::symlink_status(watchedTrash / "files" / trashName));
}

TEST_F(TrashCanChoiceTest, TheRecordIsCompleteBeforeTheItemIsRenamedIntoTheTrash)
{
    watchedItem = root() / "notes" / "plan.txt";
    watchedTrash = dataHome() / "Trash";
    writeText(watchedItem, "plan");
    seen = {};
    TrashCan::beforeRename = &noteBeforeRename;
    auto outcome = Trash::move({measured(watchedItem)});
    // The hook is static and outlives this test. It is taken down before the assertions, because a
    // failing ASSERT returns at once and would leave it set for later tests.
    TrashCan::beforeRename = nullptr;

    ASSERT_EQ(outcome.moved.size(), 1u) << (outcome.failed.empty() ? "" : outcome.failed[0].reason);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.itemStillInPlace);
    EXPECT_FALSE(seen.alreadyInFiles);
    // In the home Trash the record holds the absolute path. Searching for the header, path and
    // start of the date as one piece also checks their order.
    EXPECT_NE(seen.infoText.find("[Trash Info]\nPath=" + watchedItem.string() + "\nDeletionDate="), std::string::npos)
        << seen.infoText;
    EXPECT_EQ(readAll(watchedTrash / "files" / "plan.txt"), "plan");
}

// Moves `item` and answers "" when nothing moved and nothing was left in the
// Trash, else what went wrong.
std::string movesNothing(const fs::path& item, const fs::path& trash)
{
    auto outcome = Trash::move({item.string()}, {});
    std::string wrong;
    if (!outcome.moved.empty() || outcome.failed.size() != 1)
        wrong += "moved; ";
    if (!fs::exists(fs::symlink_status(item)))
        wrong += "item gone; ";
    std::error_code ec;
    // A record left without its item counts as wrong too. A trash folder that does not exist
    // passes as empty.
    for (const char* folder : {"files", "info"})
        if (fs::exists(trash / folder, ec) && !fs::is_empty(trash / folder, ec))
            wrong += std::string(folder) + " not empty; ";
    return wrong;
}

TEST_F(TrashCanChoiceTest, AnItemWhoseRecordCannotBeWrittenStaysWhereItIs)
{
    // The info folder refuses new files: run as a user that permissions
    // bind (ourselves, or `nobody` when the tests run as root).
    auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user";
    const fs::path own = home() / "own";
    const fs::path trash = own / ".local/share/Trash";
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    writeText(own / "work" / "report.txt", "keep me");
    // Others get search permission alone, enough for the other user to pass through the home to
    // its own tree.
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);
    for (auto& e : fs::recursive_directory_iterator(own))
        ASSERT_EQ(lchown(e.path().c_str(), user->uid, user->gid), 0);
    ASSERT_EQ(lchown(own.c_str(), user->uid, user->gid), 0);
    // This comes after the folders are made and handed over: info can still be listed and entered,
    // but no record can be created in it.
    fs::permissions(trash / "info", fs::perms::owner_read | fs::perms::owner_exec);

    int status = runAs(*user, [&] {
        setenv("HOME", own.c_str(), 1);
        setenv("XDG_DATA_HOME", (own / ".local/share").c_str(), 1);
        return movesNothing(own / "work" / "report.txt", trash).empty() ? 0 : 1;
    });
    if (status == kCannotDropPrivileges)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readAll(own / "work" / "report.txt"), "keep me");
    fs::permissions(trash / "info", fs::perms::owner_all);
}

TEST_F(TrashCanChoiceTest, AnItemWhoseRecordFindsTheDiskFullStaysWhereItIs)
{
    // The record's file can be made but not written: the disk is full.
    const fs::path disk = root() / "disk";
    fs::create_directories(disk);
    TmpfsMount tmpfs(disk, "256k");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path can = disk / (".Trash-" + std::to_string(geteuid()));
    // The trash is made while there is still room, so that the failure falls on the record and not
    // on making these folders.
    fs::create_directories(can / "files");
    fs::create_directories(can / "info");
    fs::permissions(can, fs::perms::owner_all);
    writeText(disk / "report.txt", "keep me");
    {
        // Fill every block that is left.
        int fd = open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        // Short writes keep the loop going until a write fails. tmpfs counts inodes apart from
        // data blocks, so an empty record file can still be created afterwards. errno is checked
        // before close, which could change it.
        while (write(fd, block.data(), block.size()) > 0) {}
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }
    EXPECT_EQ(movesNothing(disk / "report.txt", can), "");
    EXPECT_EQ(readAll(disk / "report.txt"), "keep me");
}

} // namespace
