#include "storage/trash/owner_check.h"
#include "tests/support/run_as.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using corvalinth::FileIdentity;
using corvalinth::OwnerCheck;
using namespace corvalinth::testing;

namespace {

class OwnerCheckTest : public TempHomeTest {};

TEST_F(OwnerCheckTest, RouteAndResolution)
{
    fs::path root = home() / "root";
    writeText(root / "a" / "b" / "file", "x");
    fs::create_directories(home() / "elsewhere" / "b");
    writeText(home() / "elsewhere" / "b" / "file", "y");
    fs::create_directory_symlink(home() / "elsewhere", root / "bent");
    fs::create_symlink(root / "a" / "b" / "file", root / "a" / "link-item");
    fs::create_directory_symlink("a", root / "alias"); // relative, and inside the root
    const std::string r = root.string();

    struct Case {
        std::string path;
        std::string root;
        bool throughLink;
        bool inside;
    } cases[] = {
        {r + "/a/b/file", r, false, true},
        {r + "/a/b/file", r + "/", false, true}, // a trailing "/" changes nothing
        {r + "/a/b/file", "/", false, true},     // "/" holds every absolute path
        {r, r, false, true},                     // the root itself is not examined
        {r + "/bent/b/file", r, true, false},    // a link on the way
        {r + "/a/link-item", r, true, true},     // the item itself is a link
        {r + "/alias/b/file", r, true, true},    // a relative link that stays inside
        {r + "/alias", r, true, true},
        {r + "/a/missing/file", r, false, false},                // nothing to resolve
        {home().string() + "/elsewhere/b/file", r, true, false}, // outside the root
        {r + "x/a", r, true, false},                             // a sibling sharing the prefix
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OwnerCheck::routePassesThroughLink(c.path, c.root), c.throughLink) << c.path << " under " << c.root;
        EXPECT_EQ(OwnerCheck::resolvesInside(c.path, c.root), c.inside) << c.path << " under " << c.root;
    }
    // A link above the root is the caller's business, not the route's.
    fs::create_directory_symlink(root, home() / "root-link");
    EXPECT_FALSE(
        OwnerCheck::routePassesThroughLink((home() / "root-link/a/b/file").string(), (home() / "root-link").string()));
}

TEST_F(OwnerCheckTest, VerifyBeforeRemovalSentences)
{
    fs::path root = home() / "root";
    fs::path item = root / "cache";
    writeFile(item / "f.bin", 10'000);
    auto identity = FileIdentity::of(item.string());
    ASSERT_TRUE(identity);

    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval(item.string(), identity, root.string()), std::nullopt);
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval(item.string(), std::nullopt, root.string()), OwnerCheck::kNoIdentity);
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval((root / "gone").string(), std::nullopt, root.string()),
              OwnerCheck::kNoIdentity);
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval(item.string(), identity, (home() / "other").string()),
              OwnerCheck::kOutsideRoot);

    // Deleted and re-created at the same path: on ext4 the new folder usually
    // gets the same inode number, and the birth time still tells them apart.
    fs::remove_all(item);
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval(item.string(), identity, root.string()), OwnerCheck::kGone);
    fs::create_directories(item);
    auto now = FileIdentity::of(item.string());
    if (now->inode == identity->inode && !identity->hasBirthTime)
        GTEST_SKIP() << "inode reused and no birth time on this file system";
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval(item.string(), identity, root.string()), OwnerCheck::kReplaced);

    // An item that was itself a link when measured.
    fs::create_symlink(item, root / "link");
    EXPECT_EQ(OwnerCheck::verifyBeforeRemoval((root / "link").string(), FileIdentity::of((root / "link").string()),
                                              root.string()),
              OwnerCheck::kLinkOnRoute);
}

// An id counts only with the proof it came by (a Flatpak id from its
// sandbox, a snap name from its cgroup, a desktop id from the session's
// launch), and a program only by its path. A process's name is no id.
TEST(OwnerCheckRunning, MatchesIdsByTheirProofAndProgramsByTheirPath)
{
    using App = OwnerCheck::RunningApp;
    using Proof = App::Proof;
    std::vector<App> apps = {
        {std::string("org.example.Editor.helper"), std::nullopt, Proof::flatpak},
        {std::string("org.other.Appx"), std::nullopt, Proof::launched},
        {std::string("dash"), std::nullopt, Proof::snap},
        {std::nullopt, std::string("/home/u/Apps/Tool.AppImage")},
        {std::nullopt, std::string("/opt/suite/bin/suite-worker")},
        {std::nullopt, std::string("/usr/bin/vim"), Proof::launched, "vim"},
    };
    struct Case {
        Proof proof;
        const char* id;
        bool running;
    } ids[] = {
        {Proof::flatpak, "org.example.Editor", true},   // a sub-identifier
        {Proof::launched, "org.example.Editor", false}, // the same id, no such launch
        {Proof::launched, "org.other.App", false},      // continues with letters, no dot
        {Proof::launched, "org.other.Appx", true},
        {Proof::snap, "dash", true},
        {Proof::launched, "dash", false}, // a snap's name is no desktop id
        {Proof::launched, "vim", false},  // nor is a program's name
        {Proof::launched, "", false},
    };
    for (const auto& c : ids)
        EXPECT_EQ(OwnerCheck::runsUnder(c.proof, c.id, apps), c.running) << c.id << " " << int(c.proof);
    struct PathCase {
        const char* path;
        bool running;
    } paths[] = {
        {"/home/u/Apps/Tool.AppImage", true}, // the program file itself
        {"/opt/suite", true},                 // something stored inside it
        {"/opt/sui", false},
        {"/usr/bin/vim", true},
        {"/usr/bin/vi", false},
        {"", false},
    };
    for (const auto& c : paths)
        EXPECT_EQ(OwnerCheck::runsProgram(c.path, apps), c.running) << c.path;
}

TEST(OwnerCheckRunning, RunningAppsComeFromProc)
{
    auto apps = OwnerCheck::runningApps();
    std::string self = fs::read_symlink("/proc/self/exe").string();
    bool found = false;
    for (const auto& a : apps) {
        if (!a.bundlePath || *a.bundlePath != self)
            continue;
        found = true;
        // Known by its file and named by it, but its name is no id.
        EXPECT_EQ(a.processName, fs::path(self).filename().string());
        EXPECT_NE(a.bundleID.value_or(""), a.processName);
    }
    EXPECT_TRUE(found);
    for (std::size_t i = 0; i < apps.size(); ++i)
        for (std::size_t j = i + 1; j < apps.size(); ++j)
            EXPECT_FALSE(apps[i] == apps[j]);
}

TEST_F(OwnerCheckTest, ProtectedFoldersAndFullDiskAccess)
{
    EXPECT_TRUE(OwnerCheck::hasFullDiskAccess());
    fs::create_directories(home() / "Documents");
    fs::create_directories(home() / "Locked");
    writeText(configHome() / "user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DOWNLOAD_DIR=\"$HOME/Missing\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Locked\"\n");
    EXPECT_TRUE(OwnerCheck::unreadableProtectedFolders().empty());

    auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user";
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
    fs::permissions(configHome(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
    fs::permissions(configHome() / "user-dirs.dirs", fs::perms::owner_all | fs::perms::others_read);
    fs::permissions(home() / "Documents", fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
    fs::permissions(home() / "Locked", fs::perms::owner_all);
    if (geteuid() != 0)
        fs::permissions(home() / "Locked", fs::perms::none);
    std::string locked = (home() / "Locked").string();
    int status = runAs(*user, [&] {
        auto list = OwnerCheck::unreadableProtectedFolders();
        return (list.size() == 1 && list[0] == locked) ? 0 : 1;
    });
    fs::permissions(home() / "Locked", fs::perms::owner_all);
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
}

} // namespace
