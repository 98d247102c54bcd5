#include "platform/freedesktop_trash.h"
#include "storage/trash/owner_check.h"
#include "storage/trash/trash.h"
#include "tests/support/run_as.h"
#include "tests/support/bind_mount.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/loop_volume.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdio.h>
#include <thread>
#include <sys/mount.h>
#include <sys/stat.h>

#include <climits>

namespace fs = std::filesystem;
using corvalinth::FileIdentity;
using corvalinth::OwnerCheck;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class TrashMoveTest : public TempHomeTest {
protected:
    fs::path root() const { return home() / "work"; }
    fs::path trashFiles() const { return dataHome() / "Trash" / "files"; }
    fs::path trashInfo() const { return dataHome() / "Trash" / "info"; }

    Trash::Item measured(const fs::path& p) const
    {
        auto m = Trash::measureItem(p.string(), false, {}, {});
        return {p.string(), root().string(), m.identity, m.bytes};
    }

    std::string trashCli(const std::string& command, const std::string& input = "")
    {
        std::string env = "HOME=" + shellQuote(home().string()) + " XDG_DATA_HOME=" + shellQuote(dataHome().string());
        std::string feed = input.empty() ? "" : "printf " + shellQuote(input) + " | ";
        return runCommand(feed + "env " + env + " " + command + " 2>&1");
    }
};

TEST_F(TrashMoveTest, MovedItemsAreListedAndRestoredByTrashCli)
{
    writeFile(root() / "with space" / "inside.bin", 30'000, 1);
    writeText(root() / "100% done.txt", "percent");
    writeFile(root() / nonUtf8Name(), 5'000, 2);
    writeText(root() / "a" / "same", "first copy");
    writeText(root() / "b" / "same", "second copy");
    writeText(trashFiles().parent_path() / "keep-me", ""); // Trash exists with something unrelated
    const std::string restoredBytes = readAll(root() / "100% done.txt");

    std::vector<Trash::Item> items = {measured(root() / "with space"), measured(root() / "100% done.txt"),
                                      measured(root() / nonUtf8Name()), measured(root() / "a" / "same"),
                                      measured(root() / "b" / "same")};
    std::vector<std::tuple<int, int, std::string>> progress;
    auto outcome = Trash::move(items, [&](int d, int t, const std::string& n) { progress.emplace_back(d, t, n); });

    ASSERT_TRUE(outcome.failed.empty()) << outcome.failed[0].path << ": " << outcome.failed[0].reason;
    ASSERT_EQ(outcome.moved.size(), 5u);
    EXPECT_FALSE(outcome.isPermanent);
    std::int64_t expected = 0;
    for (const auto& item : items)
        expected += item.bytes;
    EXPECT_EQ(outcome.reclaimed, expected);
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress[1], std::make_tuple(1, 5, std::string("100% done.txt")));
    EXPECT_EQ(progress[5], std::make_tuple(5, 5, std::string()));
    for (const auto& item : items)
        EXPECT_FALSE(fs::exists(fs::symlink_status(item.path))) << item.path;

    // Nothing overwritten: five entries, each with its own .trashinfo.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(trashFiles())) {
        ++files;
        EXPECT_TRUE(fs::exists(trashInfo() / (entry.path().filename().string() + ".trashinfo")));
    }
    EXPECT_EQ(files, 5);
    auto info = readAll(trashInfo() / "100% done.txt.trashinfo");
    EXPECT_NE(info.find("Path=" + corvalinth::platform::percentEncodePath(root().string()) + "/100%25%20done.txt\n"),
              std::string::npos)
        << info;

    // trash-list shows every item with its original path and deletion date.
    std::string listing = trashCli("trash-list");
    char today[16];
    std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
    std::istringstream listed(listing);
    std::string line;
    int lines = 0;
    while (std::getline(listed, line)) {
        // trash-list also reads every mounted volume's trash, where parallel
        // tests may have put things.
        if (line.find(root().string() + "/") == std::string::npos)
            continue;
        ++lines;
        EXPECT_EQ(line.rfind(std::string(today) + " ", 0), 0u) << line; // "YYYY-MM-DD HH:MM:SS path"
    }
    EXPECT_EQ(lines, 5) << listing;
    for (const char* name : {"/with space\n", "/100% done.txt\n", "/a/same\n", "/b/same\n"})
        EXPECT_NE(listing.find(root().string() + name), std::string::npos) << name << " in\n" << listing;

    // trash-restore (which offers what was trashed from the current folder)
    // puts one back with the same bytes.
    const std::string env = " env HOME=" + shellQuote(home().string())
                            + " XDG_DATA_HOME=" + shellQuote(dataHome().string()) + " trash-restore";
    const std::string inRoot = "cd " + shellQuote(root().string()) + " && ";
    std::string offer = runCommand(inRoot + "printf '\\n' |" + env + " 2>&1");
    std::string choice;
    std::istringstream offered(offer);
    while (std::getline(offered, line))
        if (line.find("/100% done.txt") != std::string::npos) {
            auto first = line.find_first_not_of(' ');
            choice = line.substr(first, line.find(' ', first) - first);
        }
    ASSERT_FALSE(choice.empty()) << offer;
    runCommand(inRoot + "printf '%s\\n' " + choice + " |" + env + " >/dev/null 2>&1");
    ASSERT_TRUE(fs::exists(root() / "100% done.txt"));
    EXPECT_EQ(readAll(root() / "100% done.txt"), restoredBytes);
}

TEST_F(TrashMoveTest, RefusalsLeaveTheItemWhereItWas)
{
    writeText(root() / "real" / "file", "keep");
    writeText(home() / "elsewhere" / "file", "outside");
    fs::create_directory_symlink(home() / "elsewhere", root() / "bent");
    fs::create_symlink(root() / "real" / "file", root() / "link-item");
    writeText(root() / "recreated", "old");
    writeText(home() / "outside-root", "x");
    writeText(root() / "unmeasured", "x");

    auto throughLink = measured(root() / "bent" / "file"); // measured through the link
    auto linkItem = measured(root() / "link-item");
    auto recreated = measured(root() / "recreated");
    auto outside = measured(home() / "outside-root");
    Trash::Item unmeasured{(root() / "unmeasured").string(), root().string(), std::nullopt, 0};
    ASSERT_TRUE(throughLink.identity && linkItem.identity && recreated.identity && outside.identity);

    // Deleted and re-created at the same path between measuring and moving.
    fs::remove(root() / "recreated");
    writeText(root() / "recreated", "new");
    auto again = FileIdentity::of((root() / "recreated").string());
    if (again->inode == recreated.identity->inode) {
        EXPECT_TRUE(recreated.identity->hasBirthTime) << "the birth time is what tells them apart here";
    }

    std::vector<std::string> checked;
    auto outcome = Trash::move({throughLink, linkItem, recreated, outside, unmeasured}, {}, [&](const std::string& p) {
        checked.push_back(p);
        return std::nullopt;
    });
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 5u);
    EXPECT_EQ(outcome.failed[0].reason, OwnerCheck::kLinkOnRoute);
    EXPECT_EQ(outcome.failed[1].reason, OwnerCheck::kLinkOnRoute);
    EXPECT_EQ(outcome.failed[2].reason, OwnerCheck::kReplaced);
    EXPECT_EQ(outcome.failed[3].reason, OwnerCheck::kOutsideRoot);
    EXPECT_EQ(outcome.failed[4].reason, OwnerCheck::kNoIdentity);
    EXPECT_EQ(outcome.reclaimed, 0);
    EXPECT_EQ(checked.size(), 5u);

    EXPECT_EQ(readAll(home() / "elsewhere" / "file"), "outside");
    EXPECT_TRUE(fs::is_symlink(root() / "link-item"));
    EXPECT_EQ(readAll(root() / "recreated"), "new");
    EXPECT_TRUE(fs::exists(home() / "outside-root"));
    EXPECT_TRUE(fs::exists(root() / "unmeasured"));
    EXPECT_FALSE(fs::exists(trashFiles()) && !fs::is_empty(trashFiles()));
}

TEST_F(TrashMoveTest, BuiltInRefusalsComeFirstAndEmptyListsReportOnce)
{
    std::vector<std::tuple<int, int, std::string>> progress;
    auto none = Trash::move(std::vector<Trash::Item>{},
                            [&](int d, int t, const std::string& n) { progress.emplace_back(d, t, n); });
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], std::make_tuple(0, 0, std::string()));
    EXPECT_TRUE(none.moved.empty() && none.failed.empty());

    int checks = 0;
    auto outcome = Trash::move({home().string() + "/", "/usr/share/doc"}, {}, {}, [&](const std::string&) {
        ++checks;
        return std::optional<std::string>();
    });
    EXPECT_EQ(checks, 0);
    ASSERT_EQ(outcome.failed.size(), 2u);
    EXPECT_EQ(outcome.failed[0].reason, home().string() + " is a folder the system needs");
    EXPECT_EQ(outcome.failed[1].reason, "/usr belongs to the operating system");

    // The caller's sentence is used as it is; the path form needs no root.
    writeText(home() / "busy", "x");
    writeText(home() / "free", "y");
    outcome = Trash::move({(home() / "busy").string(), (home() / "free").string()}, {{(home() / "busy").string(), 100}},
                          {}, [&](const std::string& p) {
                              return p.find("busy") != std::string::npos
                                         ? std::optional<std::string>("Its application is running.")
                                         : std::nullopt;
                          });
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].reason, "Its application is running.");
    ASSERT_EQ(outcome.moved.size(), 1u);
    EXPECT_EQ(outcome.reclaimed, 0); // "free" had no size in the dictionary
    EXPECT_TRUE(fs::exists(home() / "busy"));

    // In that form the folder holding the item is the caller's own choice and
    // may be reached through a link (a linked Downloads folder, say).
    writeText(home() / "real-folder" / "f", "z");
    fs::create_directory_symlink(home() / "real-folder", home() / "linked-folder");
    outcome = Trash::move({(home() / "linked-folder" / "f").string()}, {});
    EXPECT_EQ(outcome.moved.size(), 1u);
    EXPECT_FALSE(fs::exists(home() / "real-folder" / "f"));
}

TEST_F(TrashMoveTest, ReadOnlyFolderOfTheUserMovesWhole)
{
    auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user";
    // A home owned by the unprivileged user, reachable by it.
    fs::path own = home() / "own";
    fs::create_directories(own / ".local/share");
    fs::path cache = own / "work" / "mod" / "pkg@v1.0.0";
    writeText(cache / "go.mod", "module x\n");
    writeText(cache / "sub" / "a.go", "package a\n");
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);
    for (auto& e : fs::recursive_directory_iterator(own))
        lchown(e.path().c_str(), user->uid, user->gid);
    lchown(own.c_str(), user->uid, user->gid);
    for (auto p : {cache / "sub" / "a.go", cache / "go.mod"})
        fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (auto p : {cache / "sub", cache})
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
                               | fs::perms::others_read | fs::perms::others_exec);

    int status = runAs(*user, [&] {
        setenv("HOME", own.c_str(), 1);
        setenv("XDG_DATA_HOME", (own / ".local/share").c_str(), 1);
        auto m = Trash::measureItem(cache.string(), false, {}, {});
        auto outcome = Trash::move({{cache.string(), (own / "work").string(), m.identity, m.bytes}});
        if (outcome.moved.size() != 1)
            return 1;
        struct stat st {};
        if (stat((own / ".local/share/Trash/files/pkg@v1.0.0").c_str(), &st) != 0)
            return 2;
        return (st.st_mode & 07777) == 0555 ? 0 : 3; // the permission is put back
    });
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::exists(own / ".local/share/Trash/files/pkg@v1.0.0/sub/a.go"));
}

TEST_F(TrashMoveTest, ItemOnAnotherFileSystemGoesToThatFileSystemsTrash)
{
    fs::path mountPoint = root() / "mnt";
    fs::create_directories(mountPoint);
    TmpfsMount tmpfs(mountPoint, "4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";

    writeText(mountPoint / "docs" / "report.txt", "on tmpfs");
    auto item = measured(mountPoint / "docs" / "report.txt");
    auto outcome = Trash::move({item});
    ASSERT_EQ(outcome.moved.size(), 1u) << (outcome.failed.empty() ? "" : outcome.failed[0].reason);

    fs::path can = mountPoint / (".Trash-" + std::to_string(geteuid()));
    EXPECT_EQ(readAll(can / "files" / "report.txt"), "on tmpfs");
    auto info = readAll(can / "info" / "report.txt.trashinfo");
    EXPECT_NE(info.find("\nPath=docs/report.txt\n"), std::string::npos) << info;
    EXPECT_FALSE(fs::exists(dataHome() / "Trash" / "files" / "report.txt")); // never copied home

    std::string listing = trashCli("trash-list");
    EXPECT_NE(listing.find((mountPoint / "docs" / "report.txt").string()), std::string::npos) << listing;
}

TEST_F(TrashMoveTest, AMountedDiskItselfIsRefusedWithoutLeavingATrashBehind)
{
    fs::path mountPoint = root() / "disk";
    fs::create_directories(mountPoint);
    TmpfsMount tmpfs(mountPoint, "4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    writeText(mountPoint / "kept.txt", "on the disk");

    // The mount point holds the disk's own top folder: it has no trash of
    // its own above it, and the folder it sits in belongs to another disk.
    auto outcome = Trash::move({measured(mountPoint)});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(readAll(mountPoint / "kept.txt"), "on the disk");
    for (const auto& entry : fs::directory_iterator(root()))
        EXPECT_EQ(entry.path(), mountPoint) << "left behind: " << entry.path();
    EXPECT_FALSE(fs::exists(mountPoint / (".Trash-" + std::to_string(geteuid()))));
}

TEST_F(TrashMoveTest, AnItemSwappedJustBeforeTheMoveIsPutBack)
{
    // Another program keeps exchanging the chosen file with a neighbour.
    // Whatever the timing, only the chosen file may end up in the Trash, and
    // every entry there keeps its .trashinfo (and no .trashinfo is orphaned).
    const fs::path chosen = root() / "chosen";
    const fs::path other = root() / "other";
    int moved = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        fs::remove(chosen);
        fs::remove(other);
        writeText(chosen, "chosen");
        writeText(other, "other");
        auto item = measured(chosen);
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop.load(std::memory_order_relaxed))
                renameat2(AT_FDCWD, chosen.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
        });
        auto outcome = Trash::move({item});
        stop = true;
        swapper.join();
        moved += static_cast<int>(outcome.moved.size());
        refused += static_cast<int>(outcome.failed.size());

        int otherPlaces = 0;
        for (const auto& p : {chosen, other})
            if (fs::exists(p) && readAll(p) == "other")
                ++otherPlaces;
        ASSERT_EQ(otherPlaces, 1) << "round " << round;
        if (fs::exists(trashFiles())) {
            for (const auto& entry : fs::directory_iterator(trashFiles())) {
                ASSERT_EQ(readAll(entry.path()), "chosen")
                    << "round " << round << ": " << (outcome.failed.empty() ? "" : outcome.failed[0].reason);
                ASSERT_TRUE(fs::exists(trashInfo() / (entry.path().filename().string() + ".trashinfo")));
                fs::remove(entry.path());
                fs::remove(trashInfo() / (entry.path().filename().string() + ".trashinfo"));
            }
            ASSERT_TRUE(fs::is_empty(trashInfo())) << "round " << round;
        }
    }
    EXPECT_EQ(moved + refused, 300);
}

TEST_F(TrashMoveTest, RefusalsAlsoApplyWhereALinkedFolderReallyLeads)
{
    // The user's own Flatpak installation is refused as itself; reaching it
    // through a link to one of its folders must not get around that.
    const fs::path installed = dataHome() / "flatpak" / "app" / "org.example.App";
    writeText(installed / "files" / "bin", "x");
    fs::create_directory_symlink(dataHome() / "flatpak" / "app", home() / "apps-link");
    fs::create_directory_symlink(dataHome() / "flatpak", home() / "flatpak-link");
    const std::string sentence = (dataHome() / "flatpak").string() + " belongs to the operating system";

    auto outcome = Trash::move({(home() / "apps-link" / "org.example.App").string()}, {});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].reason, sentence);

    // The same for a measured item whose root lies beyond a link.
    fs::path viaLink = home() / "flatpak-link" / "app" / "org.example.App";
    auto item = Trash::measureItem(viaLink.string(), false, {}, {});
    outcome = Trash::move({{viaLink.string(), (home() / "flatpak-link" / "app").string(), item.identity, item.bytes}});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].reason, sentence);
    EXPECT_TRUE(fs::exists(installed / "files" / "bin"));
}

TEST_F(TrashMoveTest, AFolderHoldingAMountPointStaysWhereItIs)
{
    // A rename would carry whatever is mounted inside along into the Trash,
    // where emptying it would reach that disk's files.
    writeText(home() / "elsewhere" / "theirs.txt", "on the same disk, elsewhere");
    fs::create_directories(root() / "with-disk" / "sub" / "disk");
    writeText(root() / "with-disk" / "mine.txt", "x");
    fs::create_directories(root() / "with-bind" / "door");
    fs::create_directories(root() / "is-bound");
    TmpfsMount disk(root() / "with-disk" / "sub" / "disk", "4m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount here";
    BindMount door(home() / "elsewhere", root() / "with-bind" / "door");
    BindMount itself(home() / "elsewhere", root() / "is-bound");
    ASSERT_TRUE(door.mounted() && itself.mounted());
    writeText(root() / "with-disk" / "sub" / "disk" / "precious.txt", "on the mounted disk");

    struct Case {
        fs::path item;
        std::string mentions; // the reason names the mount point
    } cases[] = {
        {root() / "with-disk", (root() / "with-disk" / "sub" / "disk").string()},
        {root() / "with-bind", (root() / "with-bind" / "door").string()},
        {root() / "is-bound", "top folder"},
    };
    for (const auto& c : cases) {
        // Both forms: a measured item, and a bare path.
        auto outcome = Trash::move({measured(c.item)});
        ASSERT_EQ(outcome.failed.size(), 1u) << c.item;
        EXPECT_NE(outcome.failed[0].reason.find(c.mentions), std::string::npos) << outcome.failed[0].reason;
        outcome = Trash::move({c.item.string()}, {});
        ASSERT_EQ(outcome.failed.size(), 1u) << c.item;
        EXPECT_NE(outcome.failed[0].reason.find(c.mentions), std::string::npos) << outcome.failed[0].reason;
        EXPECT_TRUE(fs::exists(c.item)) << c.item;
    }
    EXPECT_EQ(readAll(root() / "with-disk" / "sub" / "disk" / "precious.txt"), "on the mounted disk");
    EXPECT_EQ(readAll(root() / "with-bind" / "door" / "theirs.txt"), "on the same disk, elsewhere");
    EXPECT_FALSE(fs::exists(trashFiles()) && !fs::is_empty(trashFiles()));
}

TEST_F(TrashMoveTest, ADiskReachedThroughALinkedFolderGetsItsTrashAtItsTop)
{
    const fs::path disk = root() / "disk";
    fs::create_directories(disk);
    TmpfsMount tmpfs(disk, "4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    writeText(disk / "sub" / "docs" / "report.txt", "on the disk");
    fs::create_directory_symlink(disk / "sub", home() / "linked");

    const std::string path = (home() / "linked" / "docs" / "report.txt").string();
    auto outcome = Trash::move({path}, {});
    ASSERT_EQ(outcome.moved.size(), 1u) << outcome.failed[0].reason;

    const std::string can = ".Trash-" + std::to_string(geteuid());
    EXPECT_FALSE(fs::exists(disk / "sub" / can)) << "a trash below the top folder is one no tool looks in";
    EXPECT_EQ(readAll(disk / can / "files" / "report.txt"), "on the disk");
    auto info = readAll(disk / can / "info" / "report.txt.trashinfo");
    EXPECT_NE(info.find("\nPath=sub/docs/report.txt\n"), std::string::npos) << info;
}

// Makes `levels` nested folders of 200-byte names below `base` (whatever the
// length of the whole path) and answers the relative path to the deepest.
std::string makeDeepFolders(const fs::path& base, int levels)
{
    const std::string name(200, 'd');
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string relative;
    for (int i = 0; i < levels && fd >= 0; ++i) {
        mkdirat(fd, name.c_str(), 0700);
        int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
        relative += (relative.empty() ? "" : "/") + name;
    }
    if (fd >= 0)
        close(fd);
    return relative;
}

TEST_F(TrashMoveTest, AnItemWhoseRealLocationCannotBeReadIsRefused)
{
    // A linked folder whose real path is longer than the kernel will tell:
    // what it really is (here a disk's trash folder) cannot be judged.
    const fs::path top = home() / "deep";
    fs::create_directories(top);
    const std::string upper = makeDeepFolders(top, 10);
    const std::string lower = makeDeepFolders(top / upper, 11);
    const std::string can = lower + "/.Trash-" + std::to_string(geteuid());
    ASSERT_GT((top / upper).string().size() + can.size(), static_cast<std::size_t>(PATH_MAX));
    int upperFd = open((top / upper).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(upperFd, 0);
    for (const std::string& folder : {can, can + "/files", can + "/info"})
        EXPECT_EQ(mkdirat(upperFd, folder.c_str(), 0700), 0);
    close(upperFd);
    fs::create_directory_symlink(can, top / upper / "jump");

    const fs::path item = top / upper / "jump" / "files";
    ASSERT_LT(item.string().size(), static_cast<std::size_t>(PATH_MAX));
    ASSERT_EQ(Trash::refusal(item.string()), std::nullopt) << "named by its path, nothing is refused";
    auto outcome = Trash::move({item.string()}, {});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_NE(outcome.failed[0].reason.find("cannot tell where this really is"), std::string::npos)
        << outcome.failed[0].reason;
    EXPECT_TRUE(fs::is_directory(item));
}

TEST_F(TrashMoveTest, RefusalsNameTheRealCause)
{
    // An existing item beyond the length the kernel accepts in one piece.
    const fs::path top = home() / "long";
    fs::create_directories(top);
    const std::string relative = makeDeepFolders(top, 21);
    const fs::path longItem = top / relative;
    ASSERT_GT(longItem.string().size(), static_cast<std::size_t>(PATH_MAX));

    // A Trash whose files/ folder is a link.
    writeText(home() / "elsewhere" / "keep", "x");
    fs::create_directories(dataHome() / "Trash" / "info");
    fs::create_directory_symlink(home() / "elsewhere", dataHome() / "Trash" / "files");
    writeText(root() / "doc.txt", "x");

    auto outcome = Trash::move({longItem.string(), (root() / "doc.txt").string()}, {});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 2u);
    EXPECT_NE(outcome.failed[0].reason, OwnerCheck::kGone);
    EXPECT_NE(outcome.failed[0].reason.find("longer than"), std::string::npos) << outcome.failed[0].reason;
    EXPECT_EQ(outcome.failed[1].reason.find("File exists"), std::string::npos) << outcome.failed[1].reason;
    EXPECT_NE(outcome.failed[1].reason.find("is a link"), std::string::npos) << outcome.failed[1].reason;
    EXPECT_TRUE(fs::exists(root() / "doc.txt"));
    EXPECT_TRUE(fs::exists(home() / "elsewhere" / "keep"));
    EXPECT_FALSE(fs::exists(home() / "elsewhere" / "doc.txt"));
}

TEST_F(TrashMoveTest, OnAReadOnlyDiskTheRefusalNamesIt)
{
    // A home on a disk mounted read-only: the Trash cannot be made there,
    // and the receipt must say why rather than "No such file or directory".
    const fs::path disk = home() / "read-only";
    fs::create_directories(disk);
    TmpfsMount tmpfs(disk, "4m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    writeText(disk / "doc.txt", "stays");
    fs::create_directories(disk / "with-trash" / "Trash"); // a Trash without files/ and info/
    ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    for (const fs::path& data : {disk / ".local" / "share", disk / "with-trash"}) {
        SavedEnvironment saved({"XDG_DATA_HOME"});
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        auto item = Trash::measureItem((disk / "doc.txt").string(), false, {}, {});
        auto outcome = Trash::move({{(disk / "doc.txt").string(), disk.string(), item.identity, item.bytes}});
        EXPECT_TRUE(outcome.moved.empty());
        ASSERT_EQ(outcome.failed.size(), 1u) << data;
        EXPECT_NE(outcome.failed[0].reason.find("(Read-only file system)"), std::string::npos)
            << outcome.failed[0].reason;
        EXPECT_EQ(outcome.failed[0].reason.find("No such file"), std::string::npos) << outcome.failed[0].reason;
    }
    EXPECT_EQ(readAll(disk / "doc.txt"), "stays");
}

TEST_F(TrashMoveTest, ARelativeLinkInsideTheRootIsALinkOnTheRoute)
{
    // root/alias -> real, both inside the root.
    writeText(root() / "real" / "cache" / "f.bin", "x");
    fs::create_directory_symlink("real", root() / "alias");
    auto throughAlias = measured(root() / "alias" / "cache");
    auto aliasItself = measured(root() / "alias");
    ASSERT_TRUE(throughAlias.identity && aliasItself.identity);

    auto outcome = Trash::move({throughAlias, aliasItself});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 2u);
    for (const auto& failure : outcome.failed)
        EXPECT_EQ(failure.reason, OwnerCheck::kLinkOnRoute) << failure.path;
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval(throughAlias.path, throughAlias.identity, root().string()),
              OwnerCheck::kLinkOnRoute);
    EXPECT_TRUE(fs::exists(root() / "real" / "cache" / "f.bin"));
    EXPECT_TRUE(fs::is_symlink(root() / "alias"));
}

TEST_F(TrashMoveTest, ARecreatedItemOnAFileSystemWithoutBirthTimesIsNotMoved)
{
    TempFolder area;
    LoopVolume volume(area.path(), "mkfs.ext4 -q -F -I 128");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot make and mount an ext4 volume here (needs mkfs.ext4 and root)";
    const fs::path work = volume.root() / "work";
    const fs::path p = work / "cache.bin";
    writeText(p, "measured");
    auto m = Trash::measureItem(p.string(), false, {}, {});
    Trash::Item item{p.string(), work.string(), m.identity, m.bytes};
    ASSERT_TRUE(item.identity);
    fs::remove(p);
    writeText(p, "written since");
    auto now = FileIdentity::of(p.string());
    if (now->inode != item.identity->inode)
        GTEST_SKIP() << "the volume did not reuse the inode number";

    auto outcome = Trash::move({item});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].reason, OwnerCheck::kReplaced);
    EXPECT_EQ(readAll(p), "written since");
}

} // namespace
