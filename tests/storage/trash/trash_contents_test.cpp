/*
 * Checks how Trash counts and permanently deletes what the home Trash holds, and what it must
 * refuse to delete. The usual path is to build entries under files/, write their records with
 * trashed(), take the total from Trash::contents, call Trash::empty, and compare its moved, failed
 * and reclaimed results with what is left on disk. An item that is refused must stay whole and
 * keep its .trashinfo. Tests that need mounts, inode flags or another user skip where the set-up
 * is impossible. Those that drop privileges first hand a tree to that user, then point HOME and
 * XDG_DATA_HOME into it.
 */
#include "storage/trash/trash.h"
#include "tests/support/run_as.h"
#include "tests/support/bind_mount.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

// A folder with this mode can be listed and entered, but its owner, unless root, cannot add or
// remove entries until the write bit is back.
constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

class TrashContentsTest : public TempHomeTest {
protected:
    fs::path trash() const { return dataHome() / "Trash"; }

    // Puts an entry straight into the Trash with its .trashinfo.
    void trashed(const std::string& name)
    {
        // Writes the record alone; the caller makes the matching entry in files/. Called without
        // one, it leaves an orphan record, which the test of orphan info relies on.
        writeText(trash() / "info" / (name + ".trashinfo"),
                  "[Trash Info]\nPath=/somewhere/" + name + "\nDeletionDate=2026-01-02T03:04:05\n");
    }
};

TEST_F(TrashContentsTest, MissingTrashIsEmptyAndABrokenOneIsUnreadable)
{
    auto c = Trash::contents();
    EXPECT_EQ(c.items, 0);
    EXPECT_EQ(c.bytes, 0);
    EXPECT_FALSE(c.isUnreadable);
    auto o = Trash::empty();
    EXPECT_TRUE(o.isPermanent);
    EXPECT_TRUE(o.moved.empty() && o.failed.empty());
    EXPECT_FALSE(o.enumerationError);
    // There is no stamp while the Trash does not exist; once it holds entries, the next test
    // expects one.
    EXPECT_FALSE(Trash::stamp());

    // A plain file stands where the folder should be. The count is still 0, so isUnreadable is
    // what tells this state from an empty Trash, and empty() reports it as an error of the
    // listing, not of an item.
    writeText(trash() / "files", "not a folder");
    c = Trash::contents();
    EXPECT_TRUE(c.isUnreadable);
    EXPECT_EQ(c.items, 0);
    EXPECT_TRUE(Trash::empty().enumerationError.has_value());
}

TEST_F(TrashContentsTest, ContentsAgreeWithFindAndEmptyRemovesEverything)
{
    TempFolder outside;
    writeFile(outside.path() / "keep" / "precious.bin", 100'000);

    writeFile(trash() / "files" / "big.bin", 1'234'567, 1);
    trashed("big.bin");
    writeFile(trash() / "files" / "tree" / "a" / "b.bin", 40'000, 2);
    writeFile(trash() / "files" / "tree" / "c.bin", 8'000, 3);
    trashed("tree");
    // File names on Linux are bytes and need not be valid UTF-8, so this entry must be counted and
    // removed by its raw name.
    writeFile(trash() / "files" / nonUtf8Name(), 3'000, 4);
    trashed(nonUtf8Name());
    fs::create_directory_symlink(outside.path() / "keep", trash() / "files" / "link-out");
    trashed("link-out");
    // A read-only tree, as Go leaves its module cache.
    writeText(trash() / "files" / "ro" / "sub" / "f.go", "package f");
    trashed("ro");
    fs::permissions(trash() / "files" / "ro" / "sub" / "f.go", fs::perms::owner_read);
    // Deleting a file takes write permission on its folder, not on the file. The mode of f.go is
    // therefore no obstacle, while sub and ro must both get their write bit back.
    fs::permissions(trash() / "files" / "ro" / "sub", kReadOnlyFolder);
    fs::permissions(trash() / "files" / "ro", kReadOnlyFolder);

    auto c = Trash::contents();
    // Items are the direct children of files/: big.bin, tree, the non-UTF-8 name, link-out and ro.
    // Files nested in tree or ro add bytes but no items.
    EXPECT_EQ(c.items, 5);
    EXPECT_EQ(c.bytes, findAllocatedTotal(trash() / "files").bytes);
    EXPECT_FALSE(c.isUnreadable);
    EXPECT_TRUE(Trash::stamp());

    auto o = Trash::empty();
    EXPECT_TRUE(o.isPermanent);
    // The message is built just when the check fails, so failed[0] is not read from an empty list.
    EXPECT_TRUE(o.failed.empty()) << o.failed[0].path << ": " << o.failed[0].reason;
    EXPECT_EQ(o.moved.size(), 5u);
    // What emptying says it freed must equal what contents() announced beforehand.
    EXPECT_EQ(o.reclaimed, c.bytes);
    EXPECT_TRUE(fs::is_empty(trash() / "files"));
    EXPECT_TRUE(fs::is_empty(trash() / "info"));
    // The link went; the folder it pointed at stays whole.
    EXPECT_TRUE(fs::exists(outside.path() / "keep" / "precious.bin"));
    EXPECT_EQ(Trash::contents().items, 0);
}

// Emptying frees a file only once its last link goes: one linked from
// outside the Trash frees nothing, one two items share frees its bytes once.
TEST_F(TrashContentsTest, FilesLinkedFromOutsideOrSharedByTwoItemsAreCountedAsEmptyingFreesThem)
{
    writeFile(trash() / "files" / "own.bin", 50'000, 1);
    trashed("own.bin");
    // Measured apart from the other items, so the expected total does not come from the code under
    // test.
    const std::int64_t own = findAllocatedTotal(trash() / "files" / "own.bin").bytes;

    // A package store outside the Trash still holds this one.
    writeFile(home() / "store" / "pkg.bin", 400'000, 2);
    fs::create_directories(trash() / "files" / "node_modules");
    // A second name for the same inode. Emptying removes this one, but the name in store keeps the
    // data allocated, so node_modules should add nothing to the total.
    fs::create_hard_link(home() / "store" / "pkg.bin", trash() / "files" / "node_modules" / "pkg.bin");
    trashed("node_modules");

    // Two items sharing one file, nothing outside.
    writeFile(trash() / "files" / "a" / "shared.bin", 200'000, 3);
    trashed("a");
    fs::create_directories(trash() / "files" / "b");
    fs::create_hard_link(trash() / "files" / "a" / "shared.bin", trash() / "files" / "b" / "shared.bin");
    trashed("b");
    // Taken from "a" alone, so the shared file is in it once. Adding up "a" and "b" separately
    // would count its bytes twice.
    const std::int64_t shared = findAllocatedTotal(trash() / "files" / "a").bytes;

    const auto c = Trash::contents();
    EXPECT_EQ(c.items, 4);
    // Four items, but the bytes of two files: own.bin once, shared.bin once, and nothing for
    // pkg.bin.
    EXPECT_EQ(c.bytes, own + shared);

    const auto o = Trash::empty();
    EXPECT_TRUE(o.failed.empty());
    EXPECT_EQ(o.reclaimed, own + shared);
    EXPECT_TRUE(fs::exists(home() / "store" / "pkg.bin"));
}

TEST_F(TrashContentsTest, RemoveRepairsPermissionsOfTheUsersOwnFolders)
{
    fs::path tree = home() / "locked";
    writeText(tree / "a" / "b" / "file", "x");
    fs::create_directories(home() / "target");
    fs::permissions(home() / "target", kReadOnlyFolder);
    fs::create_directory_symlink(home() / "target", tree / "a" / "up"); // never followed
    // Folder b loses all its bits, so its owner cannot even list it, while a below lacks just the
    // write bit. The repair has to mend a folder before it can go further down into it.
    fs::permissions(tree / "a" / "b", fs::perms::none);
    fs::permissions(tree / "a", kReadOnlyFolder);

    // Only the two folders that lack a bit change; the link is not followed.
    EXPECT_EQ(Trash::repairPermissions(tree.string()), 2);
    EXPECT_EQ(fs::status(tree / "a" / "b").permissions() & fs::perms::owner_all, fs::perms::owner_all);
    // A second run finds nothing to change, which shows that the number returned counts changed
    // folders and not visited ones.
    EXPECT_EQ(Trash::repairPermissions(tree.string()), 0);
    EXPECT_EQ(fs::status(home() / "target").permissions(), kReadOnlyFolder); // not reached through the link

    // Locked again after the repair above, so remove() has to do the repair itself to get at what
    // a holds.
    fs::permissions(tree / "a", kReadOnlyFolder);
    // No value means the item is gone; a value is the reason it is not. A path that does not
    // exist, as in the last check, counts as a failure.
    EXPECT_EQ(Trash::remove(tree.string()), std::nullopt);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(home() / "target"));
    EXPECT_TRUE(Trash::remove((home() / "missing").string()).has_value());
}

TEST_F(TrashContentsTest, UnprivilegedEmptyReportsWhatItCannotRemoveAndTouchesNothingElse)
{
    auto user = unprivilegedUser();
    if (!user || geteuid() != 0)
        GTEST_SKIP() << "needs root to prepare an item of another user";
    fs::path own = home() / "own";
    fs::path files = own / ".local/share/Trash/files";
    fs::path info = own / ".local/share/Trash/info";
    writeText(files / "mine" / "f.txt", "mine");
    writeText(files / "ro" / "sub" / "g.txt", "read-only");
    // The foreign folder stays root's, but its sub folder goes to the user below. The user could
    // therefore delete "theirs" while root-file has to stay, and a deletion that simply started
    // would destroy half the item.
    writeText(files / "foreign" / "root-file", "root's");
    writeText(files / "foreign" / "sub" / "theirs", "deletable on its own");
    fs::create_directories(home() / "outside");
    writeText(home() / "outside" / "stays", "x");
    fs::create_directory_symlink(home() / "outside", files / "link-out");
    for (const char* name : {"mine", "ro", "foreign", "link-out"})
        writeText(info / (std::string(name) + ".trashinfo"),
                  "[Trash Info]\nPath=/x\nDeletionDate=2026-01-02T03:04:05\n");

    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);
    // The search matches any path containing "/foreign", so foreign.trashinfo stays root's as
    // well. The info folder itself goes to the user, who could still delete that record, so its
    // survival shows that empty() left it alone.
    for (auto& e : fs::recursive_directory_iterator(own))
        if (e.path().string().find("/foreign") == std::string::npos)
            lchown(e.path().c_str(), user->uid, user->gid);
    // The recursive iterator yields what is below own but not own itself.
    lchown(own.c_str(), user->uid, user->gid);
    lchown((files / "foreign" / "sub").c_str(), user->uid, user->gid);
    lchown((files / "foreign" / "sub" / "theirs").c_str(), user->uid, user->gid);
    // The modes are set after the files are written and handed over; until this point the whole
    // tree stays writable for the set-up.
    fs::permissions(files / "ro" / "sub", kReadOnlyFolder);
    fs::permissions(files / "ro", kReadOnlyFolder);
    const std::string foreign = (files / "foreign").string();

    // The checks run under the other user's identity and come back as one number: 1 for a wrong
    // count of removed items, 2 for a wrong failure, 0 when both hold. The three removed are mine,
    // ro and link-out.
    int status = runAs(*user, [&] {
        setenv("HOME", own.c_str(), 1);
        setenv("XDG_DATA_HOME", (own / ".local/share").c_str(), 1);
        auto o = Trash::empty();
        if (o.moved.size() != 3)
            return 1;
        if (o.failed.size() != 1 || o.failed[0].path != foreign || o.failed[0].reason.empty())
            return 2;
        return 0;
    });
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fs::status(files / "foreign" / "root-file").type(), fs::file_type::regular);
    EXPECT_TRUE(fs::exists(files / "foreign" / "sub" / "theirs"));
    EXPECT_TRUE(fs::exists(info / "foreign.trashinfo"));
    EXPECT_FALSE(fs::exists(files / "mine"));
    EXPECT_FALSE(fs::exists(files / "ro"));
    // Looks at the link itself; a plain exists() would follow it and answer for the folder
    // outside.
    EXPECT_FALSE(fs::exists(fs::symlink_status(files / "link-out")));
    EXPECT_FALSE(fs::exists(info / "mine.trashinfo"));
    EXPECT_TRUE(fs::exists(home() / "outside" / "stays"));
}

TEST_F(TrashContentsTest, EmptyingNeverDeletesADiskMountedInTheTrash)
{
    writeText(trash() / "files" / "plain.txt", "x");
    trashed("plain.txt");
    fs::path mountPoint = trash() / "files" / "mounted";
    fs::create_directories(mountPoint);
    trashed("mounted");
    // Mounted over a folder that is already an item of the Trash. What is written below mountPoint
    // from here on lands on the tmpfs and not on the Trash's own disk.
    TmpfsMount tmpfs(mountPoint, "4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    writeText(mountPoint / "sub" / "precious.txt", "on another disk");

    auto o = Trash::empty();
    ASSERT_EQ(o.moved.size(), 1u);
    EXPECT_EQ(o.moved[0], (trash() / "files" / "plain.txt").string());
    ASSERT_EQ(o.failed.size(), 1u);
    EXPECT_EQ(o.failed[0].path, mountPoint.string());
    EXPECT_TRUE(fs::exists(mountPoint / "sub" / "precious.txt"));
    // The record stays with the refused item; without it the item could no longer be restored to
    // its old place.
    EXPECT_TRUE(fs::exists(trash() / "info" / "mounted.trashinfo"));
    // Deleting it by path is refused the same way.
    EXPECT_TRUE(Trash::remove(mountPoint.string()).has_value());
    EXPECT_TRUE(fs::exists(mountPoint / "sub" / "precious.txt"));
}

// Allocated size of one entry, or -1 when it cannot be read. st_blocks counts units of 512 bytes
// whatever the block size of the file system: a 30,000-byte file in 4096-byte blocks takes 8
// blocks, which is 64 units or 32,768 bytes. lstat measures a link and not its target.
std::int64_t allocated(const fs::path& p)
{
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

TEST_F(TrashContentsTest, ABindMountOfTheSameDiskIsNeverDeletedThroughNorCounted)
{
    // Folders elsewhere on the same disk, bound into the Trash: the device
    // number alone cannot tell them from the Trash's own folders.
    TempFolder outside;
    writeFile(outside.path() / "below" / "precious.bin", 1'000'000, 1);
    writeFile(outside.path() / "itself" / "precious.bin", 1'000'000, 2);
    writeFile(outside.path() / "file.bin", 1'000'000, 3);

    // Three shapes of bind mount are set up: a folder deep inside an item (holder), an item that
    // is itself the mount point (bound), and a single file inside an item (holder2). plain.bin is
    // the control that must still go.
    writeFile(trash() / "files" / "holder" / "a-first.bin", 20'000, 4);
    fs::create_directories(trash() / "files" / "holder" / "door");
    trashed("holder");
    fs::create_directories(trash() / "files" / "bound");
    trashed("bound");
    writeFile(trash() / "files" / "holder2" / "a-first.bin", 20'000, 5);
    // A file can be bound only onto a file, so an empty one is made to serve as the mount point.
    writeText(trash() / "files" / "holder2" / "door.bin", "");
    trashed("holder2");
    writeFile(trash() / "files" / "plain.bin", 30'000, 6);
    trashed("plain.bin");

    BindMount below(outside.path() / "below", trash() / "files" / "holder" / "door");
    if (!below.mounted())
        GTEST_SKIP() << "cannot bind-mount here";
    BindMount itself(outside.path() / "itself", trash() / "files" / "bound");
    BindMount file(outside.path() / "file.bin", trash() / "files" / "holder2" / "door.bin");
    // The first mount has shown that binding works here, so a failure of these two is an error and
    // not a reason to skip.
    ASSERT_TRUE(itself.mounted() && file.mounted());

    // Only what is really in the Trash is counted.
    auto c = Trash::contents();
    EXPECT_EQ(c.items, 4);
    // The a-first.bin files count because they really lie in the Trash, although their items will
    // be refused. The total is therefore larger than what empty() reclaims below.
    EXPECT_EQ(c.bytes, allocated(trash() / "files" / "plain.bin")
                           + allocated(trash() / "files" / "holder" / "a-first.bin")
                           + allocated(trash() / "files" / "holder2" / "a-first.bin"));

    // Read before emptying, since afterwards the file is gone and allocated() would answer -1.
    const std::int64_t plainBytes = allocated(trash() / "files" / "plain.bin");
    auto o = Trash::empty();
    ASSERT_EQ(o.moved.size(), 1u);
    EXPECT_EQ(o.moved[0], (trash() / "files" / "plain.bin").string());
    EXPECT_EQ(o.reclaimed, plainBytes);
    ASSERT_EQ(o.failed.size(), 3u);
    for (const auto& failure : o.failed)
        EXPECT_NE(failure.reason.find("mounted"), std::string::npos) << failure.path << ": " << failure.reason;
    // Each of them is left whole, with its restore information.
    for (const char* name : {"holder", "bound", "holder2"})
        EXPECT_TRUE(fs::exists(trash() / "info" / (std::string(name) + ".trashinfo"))) << name;
    EXPECT_TRUE(fs::exists(trash() / "files" / "holder" / "a-first.bin"));
    EXPECT_TRUE(fs::exists(trash() / "files" / "holder2" / "a-first.bin"));
    EXPECT_EQ(fs::file_size(outside.path() / "below" / "precious.bin"), 1'000'000u);
    EXPECT_EQ(fs::file_size(outside.path() / "itself" / "precious.bin"), 1'000'000u);
    EXPECT_EQ(fs::file_size(outside.path() / "file.bin"), 1'000'000u);

    // Deleting by path is refused the same way.
    for (const char* name : {"holder", "bound"})
        EXPECT_TRUE(Trash::remove((trash() / "files" / name).string()).has_value()) << name;
    EXPECT_TRUE(fs::exists(outside.path() / "below" / "precious.bin"));
    EXPECT_TRUE(fs::exists(outside.path() / "itself" / "precious.bin"));
}

// Sets or clears an inode flag (FS_IMMUTABLE_FL, FS_APPEND_FL) on a file or
// folder; false where that cannot be done.
bool setInodeFlag(const fs::path& p, int flag, bool on)
{
    // Opening for reading is enough to change the flags through the descriptor. O_NONBLOCK keeps
    // the open from waiting if the path is a pipe.
    int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Changes the one bit and writes the rest back as read, because the set call replaces the
        // whole set of flags.
        flags = on ? (flags | flag) : (flags & ~flag);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

TEST_F(TrashContentsTest, AnItemHoldingALockedEntryIsLeftWhole)
{
    // Even root cannot delete an immutable or append-only entry: deleting
    // the rest of its item first would lose that and still free nothing.
    struct Case {
        const char* name;
        const char* locked; // relative to the item
        int flag;
    } cases[] = {
        {"immutable-file", "sub/locked.txt", FS_IMMUTABLE_FL},
        {"append-only-file", "sub/log.txt", FS_APPEND_FL},
        {"immutable-folder", "sub", FS_IMMUTABLE_FL},
        {"append-only-folder", "sub", FS_APPEND_FL},
    };
    // Clears the flags however the test ends, including a failed ASSERT or a skip halfway through
    // the cases. Left in place, they would keep even root from deleting the test's tree.
    struct Unlock {
        std::vector<std::pair<fs::path, int>> locked;
        ~Unlock()
        {
            for (auto& [p, flag] : locked)
                setInodeFlag(p, flag, false);
        }
    } unlock;
    for (const auto& c : cases) {
        const fs::path item = trash() / "files" / c.name;
        // All three files are written before the flag is set, since an immutable folder would
        // refuse new entries.
        writeText(item / "a-first.txt", "deleted first if nothing looked ahead");
        writeText(item / "sub" / "locked.txt", "x");
        writeText(item / "sub" / "log.txt", "y");
        trashed(c.name);
        if (!setInodeFlag(item / c.locked, c.flag, true))
            GTEST_SKIP() << "cannot set inode flags here (needs root and a file system that keeps them)";
        // Noted right after it succeeded, so a skip in a later case still unlocks the earlier
        // ones.
        unlock.locked.emplace_back(item / c.locked, c.flag);
    }
    writeText(trash() / "files" / "plain.txt", "x");
    trashed("plain.txt");

    auto o = Trash::empty();
    ASSERT_EQ(o.moved.size(), 1u);
    EXPECT_EQ(o.moved[0], (trash() / "files" / "plain.txt").string());
    // One failure for each case: the lock is found whether it sits on a file or a folder, and
    // whether it is immutable or append-only.
    EXPECT_EQ(o.failed.size(), std::size(cases));
    for (const auto& failure : o.failed)
        EXPECT_NE(failure.reason.find("locked"), std::string::npos) << failure.path << ": " << failure.reason;
    for (const auto& c : cases) {
        const fs::path item = trash() / "files" / c.name;
        EXPECT_TRUE(fs::exists(item / "a-first.txt")) << c.name;
        EXPECT_TRUE(fs::exists(item / "sub" / "locked.txt")) << c.name;
        EXPECT_TRUE(fs::exists(item / "sub" / "log.txt")) << c.name;
        EXPECT_TRUE(fs::exists(trash() / "info" / (std::string(c.name) + ".trashinfo"))) << c.name;
    }
}

void setModified(const fs::path& p, std::time_t when)
{
    // Sets access and modification time alike, and on a link itself instead of its target.
    struct timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST_F(TrashContentsTest, EmptyingClearsOrphanInfoAndCachedSizesOfWhatWent)
{
    // Sets old records apart from the one named "arriving", which keeps its fresh time and must
    // survive.
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    writeFile(trash() / "files" / "folder" / "f.bin", 10'000);
    trashed("folder");
    setModified(trash() / "info" / "folder.trashinfo", hourAgo);
    trashed("vanished"); // its entry went some other way
    setModified(trash() / "info" / "vanished.trashinfo", hourAgo);
    trashed("arriving"); // written just now: another program's item on its way in
    // Old and without an entry in files/, like the orphan, but its name does not end in
    // .trashinfo, so it has to be left alone.
    writeText(trash() / "info" / "notes.txt", "not restore information");
    setModified(trash() / "info" / "notes.txt", hourAgo);
    fs::create_directories(trash() / "files" / "stays");
    trashed("stays");
    TmpfsMount held(trash() / "files" / "stays", "1m"); // a mount keeps its entry in the Trash
    // Each line holds a size, a modification time and a folder name. The line for "stays" is added
    // just when the mount holds, because otherwise that folder goes with the rest.
    writeText(trash() / "directorysizes", "10000 1700000000 folder\n"
                                          "20 1700000000 vanished\n"
                                              + std::string(held.mounted() ? "4096 1700000000 stays\n" : ""));

    auto o = Trash::empty();
    // Without a mount, the empty "stays" folder is an ordinary item and goes.
    EXPECT_EQ(o.moved.size(), held.mounted() ? 1u : 2u);
    EXPECT_FALSE(fs::exists(trash() / "info" / "folder.trashinfo"));
    EXPECT_FALSE(fs::exists(trash() / "info" / "vanished.trashinfo"));
    EXPECT_TRUE(fs::exists(trash() / "info" / "arriving.trashinfo"));
    EXPECT_TRUE(fs::exists(trash() / "info" / "notes.txt"));
    std::ifstream in(trash() / "directorysizes");
    std::stringstream sizes;
    sizes << in.rdbuf();
    if (held.mounted()) {
        EXPECT_EQ(o.failed.size(), 1u);
        EXPECT_TRUE(fs::exists(trash() / "info" / "stays.trashinfo"));
        // The lines for folder and vanished are gone, and the line of the entry that stayed is
        // kept exactly as it was written.
        EXPECT_EQ(sizes.str(), "4096 1700000000 stays\n");
    } else {
        // A list that was emptied and one that was deleted both read as an empty string here, so
        // either passes.
        EXPECT_EQ(sizes.str(), "");
    }
}

// A cached-sizes list larger than its cap is neither read nor tidied: what
// was written back would be the part read, not the list.
TEST_F(TrashContentsTest, EmptyingLeavesACachedSizesListOverItsCapAsItWas)
{
    writeFile(trash() / "files" / "folder" / "f.bin", 10'000);
    trashed("folder");
    std::string list;
    // Each line is 23 bytes long, so the loop stops after 695,653 lines at 16,000,019 bytes, just
    // over the cap.
    while (list.size() <= 16'000'000)
        list += "20 1700000000 vanished\n";
    writeText(trash() / "directorysizes", list);

    ::testing::internal::CaptureStderr();
    auto o = Trash::empty();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The oversized list does not hold up the emptying itself: the folder still goes.
    EXPECT_EQ(o.moved.size(), 1u);
    // No line of the list names an entry that exists, so any tidying would have shrunk the file.
    EXPECT_EQ(fs::file_size(trash() / "directorysizes"), list.size());
    EXPECT_NE(said.find((trash() / "directorysizes").string() + " is larger than 16 MB"), std::string::npos)
        << said;
}

TEST_F(TrashContentsTest, RemoveNeverTakesARelativeNameForOneAtTheTop)
{
    // A bare name is relative to the working folder, never the top folder.
    const std::string name = "corvalinth-remove-probe-" + std::to_string(getpid());
    const fs::path atTop = fs::path("/") / name;
    std::error_code error;
    // This is also false when the folder already exists, so the cleanup below never deletes one
    // that the test did not make.
    if (!fs::create_directory(atTop, error))
        GTEST_SKIP() << "cannot make a folder at the top here";
    struct Cleanup {
        fs::path p;
        ~Cleanup() { fs::remove_all(p); }
    } cleanup{atTop};
    writeText(atTop / "inside", "x");
    // The same name exists in the home too, which gives the relative path a real target there.
    writeText(home() / name, "relative");

    const fs::path saved = fs::current_path();
    // The working folder belongs to the whole process. It is changed just around the call and put
    // back before the checks, so that a failing one cannot leave it altered.
    fs::current_path(home());
    auto result = Trash::remove(name);
    fs::current_path(saved);
    EXPECT_TRUE(fs::exists(atTop / "inside"));
    // Either the working folder's entry went, or nothing did.
    if (!result) {
        // No value from remove() means success, and then it must be the entry in the home that
        // went.
        EXPECT_FALSE(fs::exists(home() / name));
    }
}

// Sets or clears the immutable attribute; false where that cannot be done.
bool setImmutable(const fs::path& p, bool on)
{
    // Works on folders alone: O_DIRECTORY makes the open fail on anything else, and the answer is
    // then false.
    int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

TEST_F(TrashContentsTest, AFolderThatStaysLockedAfterTheRepairLeavesItsItemWhole)
{
    auto user = unprivilegedUser();
    if (!user || geteuid() != 0)
        GTEST_SKIP() << "needs root to lock a folder of another user";
    fs::path own = home() / "own";
    fs::path files = own / ".local/share/Trash/files";
    writeText(files / "item" / "first.txt", "x");
    writeText(files / "item" / "locked" / "f.txt", "y");
    writeText(own / ".local/share/Trash/info/item.trashinfo",
              "[Trash Info]\nPath=/x\nDeletionDate=2026-01-02T03:04:05\n");
    // Lets the other user pass through the home, which otherwise stays closed to it, to the tree
    // below.
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);
    for (auto& e : fs::recursive_directory_iterator(own))
        lchown(e.path().c_str(), user->uid, user->gid);
    lchown(own.c_str(), user->uid, user->gid);
    // Read-only and immutable: its owner's permission repair cannot change it.
    fs::permissions(files / "item" / "locked", kReadOnlyFolder);
    // Comes last, since an immutable folder would refuse the change of owner, the change of mode
    // and new files alike.
    if (!setImmutable(files / "item" / "locked", true))
        GTEST_SKIP() << "this file system keeps no immutable attribute";
    // The flag has to be cleared on every way out of the test, or the folder could not be deleted
    // afterwards.
    struct Unlock {
        fs::path p;
        ~Unlock() { setImmutable(p, false); }
    } unlock{files / "item" / "locked"};

    int status = runAs(*user, [&] {
        setenv("HOME", own.c_str(), 1);
        setenv("XDG_DATA_HOME", (own / ".local/share").c_str(), 1);
        auto o = Trash::empty();
        // Passes when nothing was removed and the one item was reported as failed.
        return o.moved.empty() && o.failed.size() == 1 ? 0 : 1;
    });
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(files / "item" / "first.txt")); // nothing of it deleted
    EXPECT_TRUE(fs::exists(files / "item" / "locked" / "f.txt"));
}

// Builds `levels` nested folders named "d" below `base`, one descriptor at a
// time, with a file in the deepest; answers false when one could not be made.
bool makeDeepTree(const fs::path& base, int levels)
{
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each step works relative to the folder just made and closes the one above, so neither the
    // length of the path nor the number of open files grows with depth. If a step fails, fd
    // becomes -1 and the loop ends with nothing left open.
    for (int i = 0; i < levels && fd >= 0; ++i) {
        int next = mkdirat(fd, "d", 0700) == 0 ? openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    int file = openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // A short write counts as failure too, so true means that the bottom file really holds its
    // four bytes.
    bool written = file >= 0 && write(file, "deep", 4) == 4;
    if (file >= 0)
        close(file);
    close(fd);
    return written;
}

// Takes away write permission from the folder `level` levels below `base`.
bool lockFolderAt(const fs::path& base, int level)
{
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Starts at 1 because the last step is the chmod and not an open. For level 6000 it goes down
    // 5999 folders and then changes the "d" inside the last; for level 1 it does not go down at
    // all.
    for (int i = 1; i < level && fd >= 0; ++i) {
        int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    // Mode 0500 lets the owner list and enter the folder but not delete what is in it, so
    // everything below stays until the write bit is given back.
    bool locked = fchmodat(fd, "d", 0500, 0) == 0;
    close(fd);
    return locked;
}

TEST_F(TrashContentsTest, ATenThousandFoldersDeepItemIsEmptiedUnderTheCommonDescriptorLimit)
{
    // The user's own deep item, with one folder far down that its owner
    // must give write permission back to before it can go. Its path is far
    // longer than the kernel takes in one piece.
    auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user";
    const fs::path own = home() / "own";
    fs::create_directories(own / ".local/share/Trash/files");
    fs::create_directories(own / ".local/share/Trash/info");
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);
    for (auto& e : fs::recursive_directory_iterator(own))
        lchown(e.path().c_str(), user->uid, user->gid);
    lchown(own.c_str(), user->uid, user->gid);
    const fs::path files = own / ".local/share/Trash/files";

    int status = runAs(*user, [&] {
        setenv("HOME", own.c_str(), 1);
        setenv("XDG_DATA_HOME", (own / ".local/share").c_str(), 1);
        // Made after the switch of user, so the whole deep tree belongs to the user who will empty
        // it.
        fs::create_directory(files / "deep");
        // The tree is finished before the lock is set, as the folder at level 6,000 could not take
        // its child once it is read-only. At two bytes a level the path grows to about 20,000
        // bytes, beyond the 4096 that Linux accepts in one call.
        if (!makeDeepTree(files / "deep", 10'000) || !lockFolderAt(files / "deep", 6'000))
            return 10;
        writeText(own / ".local/share/Trash/info/deep.trashinfo",
                  "[Trash Info]\nPath=/somewhere/deep\nDeletionDate=2026-01-02T03:04:05\n");
        struct rlimit limit {};
        // The present limits are read first so that the hard limit stays as it is and only the
        // soft one changes.
        getrlimit(RLIMIT_NOFILE, &limit);
        // With 10,000 levels, code that kept one descriptor open per level would run out long
        // before the bottom.
        limit.rlim_cur = 1024;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 11;
        const auto contents = Trash::contents();
        // The walk that counts has to reach the bottom as well: one item, readable throughout,
        // with some bytes allocated.
        if (contents.items != 1 || contents.isUnreadable || contents.bytes <= 0)
            return 12;
        const auto outcome = Trash::empty();
        if (!outcome.failed.empty()) {
            const std::string& reason = outcome.failed[0].reason; // its path is very long: the end says why
            // Prints the last 300 characters at most: a reason 20,300 long is cut at 20,000, and a
            // shorter one is printed whole.
            std::fprintf(stderr, "%s\n", reason.substr(reason.size() > 300 ? reason.size() - 300 : 0).c_str());
            return 13;
        }
        // The codes from 10 to 14 tell which step failed, since the status is what the test checks
        // outside. 14 means a wrong count or a total that differs from the one counted before.
        return outcome.moved.size() == 1 && outcome.reclaimed == contents.bytes ? 0 : 14;
    });
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(files / "deep"));
    EXPECT_FALSE(fs::exists(own / ".local/share/Trash/info/deep.trashinfo"));
}

} // namespace
