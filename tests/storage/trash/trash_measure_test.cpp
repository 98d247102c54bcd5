#include "storage/trash/trash.h"
#include "tests/support/run_as.h"
#include "tests/support/bind_mount.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

class MeasureTest : public TempHomeTest {};

TEST_F(MeasureTest, MatchesFindTotalAndNeverFollowsLinks)
{
    TempFolder outside;
    writeFile(outside.path() / "big.bin", 5'000'000);

    fs::path root = home() / "tree";
    writeFile(root / "a.bin", 12'345, 1);
    writeFile(root / "empty", 0);
    writeFile(root / "with space %25.bin", 70'000, 2);
    writeFile(root / nonUtf8Name() / "inner.bin", 9'000, 3);
    // A hard link inside the tree is counted once.
    writeFile(root / "sub" / "linked.bin", 300'000, 4);
    fs::create_hard_link(root / "sub" / "linked.bin", root / "other-link.bin");
    // A link to a big folder outside: the link counts, its target does not.
    fs::create_directory_symlink(outside.path(), root / "outside-link");
    // Deep nesting (the walk is iterative) with many entries so the counter
    // passes several multiples of 64.
    fs::path deep = root / "deep";
    for (int i = 0; i < 300; ++i)
        deep /= "d";
    writeFile(deep / "bottom.bin", 4096, 5);
    for (int i = 0; i < 200; ++i)
        writeFile(root / "many" / ("f" + std::to_string(i)), 100 + i, 6);

    auto found = findAllocatedTotal(root);
    auto measured = Trash::measureItem(root.string(), false, {}, {});
    EXPECT_EQ(measured.bytes, found.bytes);
    EXPECT_EQ(Trash::measure(root.string()), found.bytes);
    EXPECT_EQ(measured.hardLinked, 1);
    EXPECT_EQ(measured.unreadable, 0);
    EXPECT_FALSE(measured.cancelled);
    ASSERT_TRUE(measured.identity.has_value());
    EXPECT_EQ(*measured.identity, *corvalinth::FileIdentity::of(root.string()));

    // Measuring a symbolic link measures the link itself.
    auto link = Trash::measureItem((root / "outside-link").string(), false, {}, {});
    struct stat st {};
    ASSERT_EQ(lstat((root / "outside-link").c_str(), &st), 0);
    EXPECT_EQ(link.bytes, static_cast<std::int64_t>(st.st_blocks) * 512);
    EXPECT_LT(link.bytes, 5'000'000);
    ASSERT_TRUE(link.identity.has_value());
    EXPECT_EQ(link.identity->inode, st.st_ino);
}

TEST_F(MeasureTest, WhatIsMountedBelowAnItemIsNotItsOwn)
{
    // Neither another disk nor a bind mount of part of this one moves or
    // goes with the item, so neither counts.
    TempFolder outside;
    writeFile(outside.path() / "big.bin", 3'000'000, 1);
    fs::path item = home() / "item";
    writeFile(item / "own.bin", 40'000, 2);
    fs::create_directories(item / "sub" / "disk");
    fs::create_directories(item / "door");
    writeText(item / "file-door", "");
    TmpfsMount disk(item / "sub" / "disk", "8m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount here";
    writeFile(item / "sub" / "disk" / "on-disk.bin", 2'000'000, 3);
    BindMount door(outside.path(), item / "door");
    BindMount fileDoor(outside.path() / "big.bin", item / "file-door");
    ASSERT_TRUE(door.mounted() && fileDoor.mounted());

    struct stat st {};
    ASSERT_EQ(lstat((item / "own.bin").c_str(), &st), 0);
    EXPECT_EQ(Trash::measure(item.string()), static_cast<std::int64_t>(st.st_blocks) * 512);
}

// An observer sees every folder listed once, each before what lies below it,
// at its depth, with its entries (what is mounted below left out) and a
// handle the entries can be opened through; an item that is not a folder
// comes as a listing of itself.
TEST_F(MeasureTest, AnObserverSeesEachFolderBeforeWhatLiesBelowIt)
{
    fs::path item = home() / "item";
    writeText(item / "top.txt", "top");
    writeText(item / "a/x/deep.txt", "deep");
    writeText(item / "b/side.txt", "side");
    fs::create_directories(item / "empty");
    struct Seen {
        int depth;
        std::string name;
        std::vector<std::string> entries;
    };
    std::vector<Seen> seen;
    bool handlesWork = true;
    const Trash::FolderObserver observer = [&](const Trash::ListedFolder& folder) {
        Seen s{folder.depth, std::string(folder.name), {}};
        for (const auto& e : folder.entries) {
            s.entries.push_back(e.name + (S_ISDIR(e.mode) ? "/" : ""));
            struct stat st {};
            handlesWork = handlesWork && fstatat(folder.fd, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                          && (S_ISDIR(st.st_mode) || st.st_size == e.size);
        }
        std::sort(s.entries.begin(), s.entries.end());
        seen.push_back(std::move(s));
    };
    Trash::measureItem(item.string(), false, {}, {}, observer);
    EXPECT_TRUE(handlesWork);
    auto at = [&](const std::string& name) {
        auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.name == name; });
        EXPECT_NE(it, seen.end()) << name;
        return static_cast<std::size_t>(it - seen.begin());
    };
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].depth, 0);
    EXPECT_EQ(seen[0].entries, (std::vector<std::string>{"a/", "b/", "empty/", "top.txt"}));
    EXPECT_LT(at("a"), at("x"));
    EXPECT_EQ(seen.at(at("x")).depth, 2);
    EXPECT_EQ(seen.at(at("x")).entries, std::vector<std::string>{"deep.txt"});
    EXPECT_EQ(seen.at(at("b")).depth, 1);
    EXPECT_TRUE(seen.at(at("empty")).entries.empty());

    seen.clear();
    Trash::measureItem((item / "top.txt").string(), false, {}, {}, observer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].depth, 0);
    EXPECT_EQ(seen[0].entries, std::vector<std::string>{(item / "top.txt").string()});
    EXPECT_TRUE(handlesWork);

    // A folder mounted below the item is not listed, nor is its entry.
    fs::create_directories(item / "b/disk");
    TmpfsMount disk(item / "b/disk", "1m");
    if (!disk.mounted())
        return;
    writeText(item / "b/disk/on-disk.txt", "mounted");
    seen.clear();
    Trash::measureItem(item.string(), false, {}, {}, observer);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.at(at("b")).entries, std::vector<std::string>{"side.txt"});
}

TEST_F(MeasureTest, PathsLongerThanTheKernelTakesInOnePiece)
{
    // 40 levels of 200-byte names: about 8,000 bytes of path.
    fs::path root = home() / "long";
    fs::create_directories(root);
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const std::string name(200, 'n');
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
        int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        int file = openat(fd, "data", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        std::string bytes(5000 + i, 'x');
        ASSERT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(file);
    }
    close(fd);

    auto m = Trash::measureItem(root.string(), false, {}, {});
    EXPECT_EQ(m.unreadable, 0);
    EXPECT_EQ(m.bytes, findAllocatedTotal(root).bytes);
    EXPECT_EQ(Trash::remove(root.string()), std::nullopt); // the fixture's clean-up works on paths
}

// Deeper than the walk keeps folders open for and longer than PATH_MAX: each
// level holds a file and a side folder beside the way down, so the walk comes
// back to deep folders after finishing one of their subfolders.
TEST_F(MeasureTest, ItemsDeeperThanTheOpenFolderLimitAreMeasuredToTheBottom)
{
    fs::path root = home() / "deep-and-long";
    fs::create_directories(root);
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    auto putFile = [](int at, const char* name, std::size_t bytes) {
        int file = openat(at, name, O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        std::string data(bytes, 'q');
        ASSERT_EQ(write(file, data.data(), data.size()), static_cast<ssize_t>(data.size()));
        close(file);
    };
    const std::string name(24, 'w'); // 300 levels: about 7,500 bytes of path
    for (int level = 0; level < 300; ++level) {
        putFile(fd, "f", 100 + level);
        ASSERT_EQ(mkdirat(fd, "side", 0755), 0);
        int side = openat(fd, "side", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(side, 0);
        putFile(side, "s", 50);
        close(side);
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
        int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    putFile(fd, "bottom.bin", 9'000);
    close(fd);

    auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = openDescriptors();
    const auto expected = findAllocatedTotal(root);
    ASSERT_EQ(expected.files, 601);
    auto m = Trash::measureItem(root.string(), false, {}, {});
    EXPECT_EQ(m.unreadable, 0);
    EXPECT_EQ(m.bytes, expected.bytes);
    EXPECT_TRUE(m.identity.has_value());
    EXPECT_EQ(openDescriptors(), before);
    runCommand("rm -rf '" + root.string() + "'");
}

TEST_F(MeasureTest, WalksSharingASeenSetCountAHardLinkOnce)
{
    writeFile(home() / "a" / "file.bin", 200'000, 1);
    writeFile(home() / "a" / "single.bin", 10'000, 2);
    fs::create_directories(home() / "b");
    fs::create_hard_link(home() / "a" / "file.bin", home() / "b" / "file.bin");

    Trash::Measurement both;
    Trash::SeenSet seen;
    int counter = 0;
    Trash::walk((home() / "a").string(), false, 4, {}, {}, counter, seen, both);
    Trash::walk((home() / "b").string(), false, 4, {}, {}, counter, seen, both);
    EXPECT_EQ(both.hardLinked, 1);
    EXPECT_EQ(seen.size(), 1u); // a file with one link never enters the set
    EXPECT_EQ(both.bytes, Trash::measureItem((home() / "a").string(), false, {}, {}).bytes);
    // Measured on its own, each side counts the linked file, and knows that
    // deleting it alone frees none of it.
    const auto b = Trash::measureItem((home() / "b").string(), false, {}, {});
    EXPECT_EQ(b.bytes, findAllocatedTotal(home() / "b").bytes);
    EXPECT_EQ(Trash::measure((home() / "b").string()), 0);
}

TEST_F(MeasureTest, CancelledBeforeTheFirstStepDoesNothing)
{
    writeFile(home() / "c" / "f.bin", 50'000);
    int asked = 0;
    auto m = Trash::measureItem((home() / "c").string(), true,
                                [&] {
                                    ++asked;
                                    return true;
                                },
                                {});
    EXPECT_TRUE(m.cancelled);
    EXPECT_EQ(m.bytes, 0);
    EXPECT_EQ(asked, 1);
}

TEST_F(MeasureTest, CancellationAndProgressAreAskedEvery64Counts)
{
    for (int i = 0; i < 300; ++i)
        writeFile(home() / "c" / ("sub" + std::to_string(i)) / "f.bin", 1000);
    int asked = 0;
    int progressCalls = 0;
    std::int64_t lastProgress = -1;
    auto m = Trash::measureItem((home() / "c").string(), false, [&] { return ++asked > 8; },
                                [&](std::int64_t bytes) {
                                    ++progressCalls;
                                    lastProgress = bytes;
                                });
    EXPECT_TRUE(m.cancelled);
    // Asked at the first step, at counts 64..256 while listing the top
    // folder, then at the subfolder step starts 320, 384, 448 (each also
    // reports progress) and 512, which cancels.
    EXPECT_EQ(asked, 9);
    EXPECT_EQ(progressCalls, 3);
    EXPECT_LT(m.bytes, Trash::measure((home() / "c").string()));
    EXPECT_GT(lastProgress, 0);
    EXPECT_LE(lastProgress, m.bytes);
}

TEST_F(MeasureTest, AnItemReplacedWhileMeasuredEndsWithoutIdentity)
{
    fs::path item = home() / "item";
    writeFile(item / "f.bin", 10'000);
    bool swapped = false;
    auto m = Trash::measureItem(item.string(), false,
                                [&] {
                                    if (!swapped) {
                                        swapped = true;
                                        fs::rename(item, home() / "item-old");
                                        writeFile(item / "g.bin", 20'000);
                                    }
                                    return false;
                                },
                                {});
    EXPECT_TRUE(swapped);
    EXPECT_FALSE(m.identity.has_value());
    EXPECT_FALSE(Trash::measureItem((home() / "missing").string(), false, {}, {}).identity.has_value());
}

TEST_F(MeasureTest, UnreadableFolderCountsAndAddsNothing)
{
    auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user to run as";
    fs::path root = home() / "shared";
    writeFile(root / "open" / "f.bin", 40'000);
    writeFile(root / "closed" / "secret.bin", 80'000);
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    for (auto& p : fs::recursive_directory_iterator(root))
        chown(p.path().c_str(), user->uid, user->gid);
    chown(root.c_str(), user->uid, user->gid);
    fs::permissions(root / "closed", fs::perms::none);
    std::int64_t openBytes = findAllocatedTotal(root / "open").bytes;

    int status = runAs(*user, [&] {
        auto m = Trash::measureItem(root.string(), false, {}, {});
        if (m.unreadable != 1)
            return 1;
        if (m.bytes != openBytes)
            return 2;
        return 0;
    });
    if (status == -1)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
}

TEST(LicenceTest, NameTable)
{
    struct Case {
        const char* name;
        bool licence;
    } cases[] = {
        {"Registration.dat", true},
        {"LICENSE", false},
        {"LICENSE.txt", false},
        {"license.plist", true},
        {"license.md", false},
        {"app.lic", true},
        {"entitlements.plist", false},
        {"com.vendor.product.lic-backup", true},
        {"readme.pdf", false},
        {"COPYING.license", false},    // notice name, licence-word extension is not a licence extension
        {"product.LICENSE", true},     // licence-word extension
        {"activation-code.txt", true}, // strong word
        {"serialnumber.json", true},
        {"receipt", true},
        {"notes.txt", false},
        {"lic", false}, // fragment, but no rule says yes
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trash::looksLikeLicence(c.name), c.licence) << c.name;
}

TEST(LicenceTest, FragmentScan)
{
    EXPECT_TRUE(Trash::containsLicenceFragment("MyLICENCE"));
    EXPECT_TRUE(Trash::containsLicenceFragment("xxPKEY"));
    EXPECT_TRUE(Trash::containsLicenceFragment("\xff\xfeReceipt"));
    EXPECT_FALSE(Trash::containsLicenceFragment("li")); // would run past the end
    EXPECT_FALSE(Trash::containsLicenceFragment("readme"));
    EXPECT_FALSE(Trash::containsLicenceFragment(""));
    EXPECT_EQ(Trash::licenceFragments().size(), 12u);
    EXPECT_EQ(Trash::licenceExtensions().size(), 21u);
    EXPECT_EQ(Trash::notLicenceExtensions().size(), 60u);
    ASSERT_EQ(Trash::licenceFragmentIndex('r').size(), 4u);
    EXPECT_EQ(Trash::licenceFragmentIndex('r')[3], "receipt");
    EXPECT_TRUE(Trash::licenceFragmentIndex('z').empty());
}

TEST(LicenceTest, BuildIntermediates)
{
    EXPECT_TRUE(Trash::isBuildIntermediate("/x/Index.noindex/a.lic"));
    EXPECT_TRUE(Trash::isBuildIntermediate("/x/ModuleCache.noindex/a.lic"));
    EXPECT_TRUE(Trash::isBuildIntermediate("/x/Build/Intermediates.noindex/a.lic"));
    EXPECT_FALSE(Trash::isBuildIntermediate("/x/index.noindex/a.lic"));
    EXPECT_FALSE(Trash::isBuildIntermediate("/x/Index.noindex"));
}

TEST_F(MeasureTest, CollectsAtMostFourLicencesOutsideIntermediates)
{
    fs::path root = home() / "app";
    writeText(root / "ModuleCache.noindex" / "a.lic", "x");
    writeText(root / "b" / "app.lic", "x");
    writeText(root / "b" / "Registration.dat", "x");
    writeText(root / "b" / "readme.md", "x");
    writeText(root / "c" / "one.lic", "x");
    writeText(root / "c" / "two.lic", "x");
    writeText(root / "c" / "three.lic", "x");

    auto m = Trash::measureItem(root.string(), true, {}, {});
    EXPECT_EQ(m.licences.size(), 4u);
    for (const auto& p : m.licences) {
        EXPECT_EQ(p.find("noindex"), std::string::npos) << p;
        EXPECT_TRUE(fs::exists(p)) << p;
    }
    EXPECT_TRUE(Trash::measureItem(root.string(), false, {}, {}).licences.empty());
}

TEST_F(MeasureTest, FilesStillLinkedFromOutsideFreeNothing)
{
    // A package store hard-linked into a project: both links inside the
    // item free the file, one link left outside keeps it on the disk.
    fs::path store = home() / "store";
    fs::path project = home() / "project" / "node_modules";
    writeFile(store / "a.tgz", 400'000, 1);
    writeFile(store / "b.tgz", 200'000, 2);
    writeFile(project / "own.js", 50'000, 3);
    fs::create_directories(project / "pkg");
    fs::create_hard_link(store / "a.tgz", project / "pkg" / "a.tgz");
    fs::create_hard_link(store / "b.tgz", project / "pkg" / "b.tgz");
    fs::create_hard_link(project / "own.js", project / "pkg" / "own-again.js");

    const auto allocated = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(lstat(p.c_str(), &st), 0);
        return static_cast<std::int64_t>(st.st_blocks) * 512;
    };
    auto inProject = Trash::measureItem(project.string(), false, {}, {});
    EXPECT_EQ(inProject.linkedOutside, allocated(store / "a.tgz") + allocated(store / "b.tgz"));
    EXPECT_EQ(inProject.freeable(), allocated(project / "own.js"));

    // Measured together, every link is inside: all of it is freed.
    auto both = Trash::measureItem(home().string(), false, {}, {});
    EXPECT_EQ(both.linkedOutside, 0);
    EXPECT_EQ(both.freeable(), both.bytes);
}

TEST_F(MeasureTest, AnEntryOfAnotherUserBelowTheItemNamesItsOwner)
{
    fs::path mine = home() / "mine";
    writeFile(mine / "a" / "file.bin", 10'000, 1);
    EXPECT_FALSE(Trash::measureItem(mine.string(), false, {}, {}).otherOwner.has_value());

    auto other = unprivilegedUser();
    if (geteuid() != 0 || !other)
        GTEST_SKIP() << "giving a file to another user needs root";
    fs::path shared = home() / "shared";
    writeFile(shared / "deep" / "theirs.bin", 10'000, 2);
    writeFile(shared / "ours.bin", 10'000, 3);
    ASSERT_EQ(lchown((shared / "deep" / "theirs.bin").c_str(), other->uid, other->gid), 0);
    auto m = Trash::measureItem(shared.string(), false, {}, {});
    ASSERT_TRUE(m.otherOwner.has_value());
    EXPECT_EQ(*m.otherOwner, other->uid);
    // A folder of theirs with nothing below it counts as well.
    fs::create_directories(home() / "their-folder");
    ASSERT_EQ(lchown((home() / "their-folder").c_str(), other->uid, other->gid), 0);
    EXPECT_EQ(Trash::measureItem((home() / "their-folder").string(), false, {}, {}).otherOwner, other->uid);
}

} // namespace
