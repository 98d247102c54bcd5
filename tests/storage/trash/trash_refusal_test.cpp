/*
 * Pins down which paths the Trash refuses to move, the exact sentence it gives for each, and when
 * a move needs administrator rights. The refusal tests are tables of a path and its expected
 * answer, run against the fixture's temporary home. Several of them repoint HOME or XDG_DATA_HOME,
 * because the answer for one path depends on where the home is at the time of the call. The rights
 * test builds folders with mixed owners and modes, then asks its questions as another user and
 * gets the answers back as a bit mask.
 */
#include "storage/trash/trash.h"
#include "tests/support/run_as.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

class TrashRefusalTest : public TempHomeTest {};

// Two kinds of refusal are told apart here. A needed folder is refused only as itself: "/opt" is,
// "/opt/tool" is not. An operating system tree is refused with everything below it, and the
// sentence names the tree's root, so "/usr/share/doc/x" is answered with "/usr".
TEST_F(TrashRefusalTest, SystemFoldersOperatingSystemTreesAndItself)
{
    const std::string h = home().string();
    const std::string trash = (dataHome() / "Trash").string();
    const std::string needs = " is a folder the system needs";
    const std::string os = " belongs to the operating system";
    // An empty `sentence` means the path may be moved. The last row resolves /proc/self/exe, which
    // on Linux links to the running program, so the path under test is this test binary itself.
    struct Case {
        std::string path;
        std::optional<std::string> sentence;
    } cases[] = {
        {"/", "/" + needs},
        {"/home/", "/home" + needs},
        {h, h + needs},
        {h + "/./", h + needs}, // standardized first
        {h + "/Documents/../", h + needs},
        {h + "/Documents", std::nullopt}, // inside the home is the user's
        {trash, trash + needs},
        {trash + "/files", trash + "/files" + needs},
        {trash + "/files/old.txt", std::string(Trash::kAlreadyInTrash)},
        {trash + "/info/old.txt.trashinfo", std::string(Trash::kAlreadyInTrash)},
        {trash + "/directorysizes", std::string(Trash::kAlreadyInTrash)},
        {"/media/usb/.Trash-1000/files/x", std::string(Trash::kAlreadyInTrash)},
        {"/data/.Trash/1000/info/x.trashinfo", std::string(Trash::kAlreadyInTrash)},
        {"/data/.Trash-backup/x", std::nullopt}, // only the trash's own names count
        {"/data/.Trash/notes/x", std::nullopt},
        {"/media", "/media" + needs},
        {"/media/usb/photos", std::nullopt}, // a mounted volume is not refused
        {"/run/media/user/disk/x", std::nullopt},
        {"/run/media/user", "/run/media/user" + needs},
        {"/mnt/.Trash-1000", "/mnt/.Trash-1000" + needs},
        {"/data/.Trash/1000/files", "/data/.Trash/1000/files" + needs},
        {"/tmp", "/tmp" + needs},
        {"/tmp/build-output", std::nullopt}, // what is kept there is the user's
        {"/opt", "/opt" + needs},
        {"/opt/tool", std::nullopt},
        {"/root", "/root" + needs},
        {"/srv", "/srv" + needs},
        {"/mnt", "/mnt" + needs},
        {"/mnt/backup/old", std::nullopt},
        {"/boot", "/boot" + os},
        {"/boot/vmlinuz", "/boot" + os},
        {"/proc/1", "/proc" + os},
        {"/sys", "/sys" + os},
        {"/dev/sda", "/dev" + os},
        {"/bin/sh", "/bin" + os},
        {"/sbin", "/sbin" + os},
        {"/usr", "/usr" + os},
        {"/usr/share/doc/x", "/usr" + os}, // the root is named, not the path
        {"/usr2/x", std::nullopt},
        {"/etc/hosts", "/etc" + os},
        {"/var/lib/flatpak/app/x", "/var" + os},
        {"/lib64/ld.so", "/lib64" + os},
        {"/run/user/1000", "/run" + os},
        {"/snap/firefox", "/snap" + os},
        {(dataHome() / "flatpak" / "app").string(), (dataHome() / "flatpak").string() + os},
        {fs::read_symlink("/proc/self/exe").string(), std::string(Trash::kCannotMoveItself)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trash::refusal(c.path), c.sentence) << c.path;
}

TEST_F(TrashRefusalTest, AHomeInsideASystemTreeKeepsItsItemsMovable)
{
    // Image-based systems keep homes in /var/home (with /home linking there).
    std::string pattern = "/var/tmp/corvalinth-home-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string's own buffer, so `pattern` holds the real folder
    // name only after this call. The assertion stops the test before the environment is touched.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path varHome = pattern;
    fs::create_directories(varHome / "Documents");
    const fs::path link = home() / "home-link";
    fs::create_directory_symlink(varHome, link);
    // The value is copied into a string before the first setenv, since the pointer getenv returns
    // may no longer be valid once the variable changes.
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";

    setenv("HOME", link.c_str(), 1); // HOME names the link, as /home/u does there
    EXPECT_EQ(Trash::refusal((varHome / "Documents").string()), std::nullopt);
    // Both spellings of the same folder must get the same answer while HOME names only the link.
    EXPECT_EQ(Trash::refusal((link / "Documents").string()), std::nullopt);
    EXPECT_EQ(Trash::refusal(varHome.string()), varHome.string() + " is a folder the system needs");
    // The exemption covers the home alone; a neighbour elsewhere in /var is still refused.
    EXPECT_EQ(Trash::refusal("/var/lib/dpkg"), "/var belongs to the operating system");

    // The second round names the home by its real path and puts the data folder inside it. The
    // flatpak folder there must be refused under its own name, even though the home around it is
    // exempt from the /var rule.
    setenv("HOME", varHome.c_str(), 1);
    setenv("XDG_DATA_HOME", (varHome / ".local/share").c_str(), 1);
    EXPECT_EQ(Trash::refusal((varHome / "Documents").string()), std::nullopt);
    EXPECT_EQ(Trash::refusal((varHome / ".local/share/flatpak/app").string()),
              (varHome / ".local/share/flatpak").string() + " belongs to the operating system");

    setenv("HOME", savedHome.c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
    // This folder lies in /var/tmp, outside the fixture's home, so the test removes it itself. The
    // checks above are EXPECTs, which let the run get this far even when one fails.
    fs::remove_all(varHome);
}

TEST_F(TrashRefusalTest, OnlyAHomeStrictlyBelowASystemTreeExemptsItsItems)
{
    // A home at "/" (service accounts, minimal containers) or at a tree's
    // own root must not turn the system trees into the user's files.
    const std::string os = " belongs to the operating system";
    // `home` becomes HOME for the row. With "/var/home/u", the path
    // "/var/home/u/Documents/report.pdf" is free to move, but "/var/home/u2/x" is not: it shares
    // the leading text without being inside the home.
    struct Case {
        std::string home;
        std::string path;
        std::optional<std::string> sentence;
    } cases[] = {
        {"/", "/etc/hosts", "/etc" + os},
        {"/", "/usr/bin/ls", "/usr" + os},
        {"/", "/var/lib/dpkg/status", "/var" + os},
        {"/", "/lib64/ld.so", "/lib64" + os},
        {"/", "/boot/vmlinuz", "/boot" + os},
        {"/", "/srv/data/x", std::nullopt}, // no system tree: inside the home as before
        {"/usr", "/usr/share/doc/x", "/usr" + os},
        {"/usr", "/etc/passwd", "/etc" + os},
        {"/etc", "/etc/hosts", "/etc" + os},
        {"/var", "/var/lib/dpkg", "/var" + os},
        {"/lib", "/lib/x86_64-linux-gnu/libc.so.6", "/lib" + os},
        {"/var/home/u", "/var/home/u/Documents/report.pdf", std::nullopt},
        {"/var/home/u", "/var/home/u2/x", "/var" + os},
        {"/var/home/u", "/var/lib/dpkg", "/var" + os},
        {"/usr/local/home/u", "/usr/local/home/u/x", std::nullopt},
        {"/usr/local/home/u", "/usr/local/bin/x", "/usr" + os},
        {"/lib/u", "/lib/u/x", std::nullopt},
    };
    for (const auto& c : cases) {
        // HOME must be read on each call. If the first row's "/" were remembered, the later
        // "/var/home/u/Documents/report.pdf" row would be refused as part of /var.
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(Trash::refusal(c.path), c.sentence) << "HOME=" << c.home << " " << c.path;
    }
}

TEST_F(TrashRefusalTest, TheTrashFoldersAreKnownByWhereTheyReallyAre)
{
    // The home path passes through a link; the Trash's own folders named by
    // their real path are the same folders.
    const fs::path real = home() / "real-home";
    const fs::path linked = home() / "linked-home";
    const fs::path realTrash = real / ".local/share/Trash";
    // One complete trashed item, the file and its matching info record, gives the checks at the
    // end something to lose.
    writeText(realTrash / "files" / "earlier.txt", "trashed before");
    writeText(realTrash / "info" / "earlier.txt.trashinfo",
              "[Trash Info]\nPath=/x/earlier.txt\nDeletionDate=2026-01-02T03:04:05\n");
    fs::create_directory_symlink(real, linked);
    // HOME and the data folder go through the link while the table uses real paths, so comparing
    // the spelled text alone would not recognise the Trash.
    setenv("HOME", linked.c_str(), 1);
    setenv("XDG_DATA_HOME", (linked / ".local/share").c_str(), 1);

    const std::string needs = " is a folder the system needs";
    struct Case {
        std::string path;
        std::optional<std::string> sentence;
    } cases[] = {
        {realTrash.string(), realTrash.string() + needs},
        {(realTrash / "info").string(), (realTrash / "info").string() + needs},
        {(realTrash / "files").string(), (realTrash / "files").string() + needs},
        {(realTrash / "files" / "earlier.txt").string(), std::string(Trash::kAlreadyInTrash)},
        {(real / "Documents").string(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trash::refusal(c.path), c.sentence) << c.path;

    // Moving it is refused, and every earlier item keeps its restore information.
    for (const char* folder : {"info", "files"}) {
        // The info folder comes first: had it been moved, it would have landed as files/info,
        // which the last check looks for.
        auto outcome = Trash::move({(realTrash / folder).string()}, {});
        EXPECT_TRUE(outcome.moved.empty()) << folder;
    }
    EXPECT_TRUE(fs::exists(realTrash / "info" / "earlier.txt.trashinfo"));
    EXPECT_TRUE(fs::exists(realTrash / "files" / "earlier.txt"));
    EXPECT_FALSE(fs::exists(realTrash / "files" / "info"));
}

TEST_F(TrashRefusalTest, NeedsAdministratorFollowsTheLinuxRenameRule)
{
    // The plain case comes before the skip below, so it runs for every user.
    writeText(home() / "mine" / "file", "x");
    EXPECT_FALSE(Trash::needsAdministrator((home() / "mine" / "file").string()));

    auto user = unprivilegedUser();
    if (!user || geteuid() != 0)
        GTEST_SKIP() << "needs root to prepare items of another user";
    fs::path area = home() / "area";
    writeText(area / "own" / "ro-folder" / "f", "x"); // the user's read-only folder: fine
    writeText(area / "own" / "file", "x");
    writeText(area / "locked-parent" / "file", "x");       // parent not writable
    writeText(area / "own" / "foreign-folder" / "f", "x"); // someone else's read-only folder
    fs::create_directories(area / "sticky");
    writeText(area / "sticky" / "theirs", "x"); // someone else's file in a sticky folder
    // The other user needs search permission on the home to reach `area` at all; without it each
    // question would fail on the way there.
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);
    // Everything is given to the user first, then three items go back to root. The iterator does
    // not yield `area` itself, hence the separate call after the loop.
    for (auto& e : fs::recursive_directory_iterator(area))
        lchown(e.path().c_str(), user->uid, user->gid);
    lchown(area.c_str(), user->uid, user->gid);
    lchown((area / "own" / "foreign-folder").c_str(), 0, 0);
    lchown((area / "sticky").c_str(), 0, 0);
    lchown((area / "sticky" / "theirs").c_str(), 0, 0);
    fs::permissions(area / "own" / "ro-folder", fs::perms::owner_read | fs::perms::owner_exec);
    // The user falls under "others" here and may read and enter but not write. Moving a folder to
    // a new parent needs write permission on the folder itself, and only its owner or root could
    // grant that.
    fs::permissions(area / "own" / "foreign-folder",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // The user owns this folder but cannot write in it, so taking a name out of it is blocked even
    // though the file inside is the user's.
    fs::permissions(area / "locked-parent", fs::perms::owner_read | fs::perms::owner_exec);
    // Everyone may write here, so the sticky bit is the sole obstacle: it lets only the owner of
    // the file or of the folder, or root, rename an entry.
    fs::permissions(area / "sticky", fs::perms::all | fs::perms::sticky_bit);

    int status = runAs(*user, [&] {
        // Each wrong answer sets its own bit, because the body can hand back just one integer. The
        // first two expect false and the other three true; a result of 20 (4 + 16) would mean the
        // locked parent and the sticky folder were misjudged.
        int bad = 0;
        bad |= Trash::needsAdministrator((area / "own" / "file").string()) ? 1 : 0;
        bad |= Trash::needsAdministrator((area / "own" / "ro-folder").string()) ? 2 : 0;
        bad |= Trash::needsAdministrator((area / "locked-parent" / "file").string()) ? 0 : 4;
        bad |= Trash::needsAdministrator((area / "own" / "foreign-folder").string()) ? 0 : 8;
        bad |= Trash::needsAdministrator((area / "sticky" / "theirs").string()) ? 0 : 16;
        return bad;
    });
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
}

} // namespace
