/*
 * Checks that a file identity tells file system entries apart even when a path is reused, by
 * device and inode plus the birth time and generation where the file system reports them. The
 * fixture tests create real entries in a temporary home and hold the identity against what lstat,
 * statx and ioctl answer directly. A table test then varies one field at a time without touching
 * the disk, and the last test mounts a volume without birth times so that the generation has to
 * decide.
 */
#include "storage/trash/file_identity.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/loop_volume.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/fs.h>
#include <sys/ioctl.h>

namespace fs = std::filesystem;
using corvalinth::FileIdentity;
using namespace corvalinth::testing;

namespace {

class FileIdentityTest : public TempHomeTest {};

TEST_F(FileIdentityTest, TakesTheEntryItselfNeverALinkTarget)
{
    writeText(home() / "file", "x");
    fs::create_symlink(home() / "file", home() / "link");
    auto file = FileIdentity::of((home() / "file").string());
    // The link points at the file above, so following it would give two equal identities; the
    // inequality below shows that the link's own inode is taken.
    auto link = FileIdentity::of((home() / "link").string());
    ASSERT_TRUE(file && link);
    struct stat st {};
    ASSERT_EQ(lstat((home() / "file").c_str(), &st), 0);
    EXPECT_EQ(file->inode, st.st_ino);
    EXPECT_EQ(file->device, st.st_dev);
    EXPECT_NE(*file, *link);
    // A path that cannot be looked up gives no identity at all, not one filled with zeros that
    // could equal another.
    EXPECT_FALSE(FileIdentity::of((home() / "missing").string()));
    EXPECT_FALSE(FileIdentity::of(""));

    int fd = open(home().c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileIdentity::ofEntry(fd, "file"), file);
    // An empty name stands for the directory behind the descriptor, so it must match the identity
    // taken by path.
    EXPECT_EQ(FileIdentity::ofEntry(fd, ""), FileIdentity::of(home().string()));
    close(fd);
}

TEST_F(FileIdentityTest, ARecreatedFileIsANewIdentity)
{
    fs::path p = home() / "again";
    writeText(p, "first");
    auto before = FileIdentity::of(p.string());
    fs::remove(p);
    // File systems commonly stamp times from a coarse clock that advances in ticks of a few
    // milliseconds. Without the pause both files could get the same birth time, and with a reused
    // inode number nothing but the generation would be left to separate them.
    usleep(20'000);
    writeText(p, "second");
    auto after = FileIdentity::of(p.string());
    ASSERT_TRUE(before && after);
    // Where the file system reuses the inode number at once, only the birth
    // time tells the two apart; either way they must differ.
    if (before->inode == after->inode && !before->hasBirthTime)
        GTEST_SKIP() << "this file system reuses inodes and keeps no birth time";
    EXPECT_NE(*before, *after);
}

TEST_F(FileIdentityTest, CarriesWhatTheFileSystemReports)
{
    // Whatever statx and the file system report here must be in the
    // identity, or the comparison silently loses it.
    writeText(home() / "file", "x");
    fs::create_directories(home() / "folder");
    for (const char* name : {"file", "folder"}) {
        const fs::path p = home() / name;
        auto id = FileIdentity::of(p.string());
        ASSERT_TRUE(id) << name;
        struct statx st {};
        // The returned mask tells which of the requested fields were really filled in, so the
        // birth time is compared only when its bit is set.
        ASSERT_EQ(statx(AT_FDCWD, p.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &st), 0);
        EXPECT_EQ(id->hasBirthTime, (st.stx_mask & STATX_BTIME) != 0) << name;
        if (st.stx_mask & STATX_BTIME) {
            EXPECT_EQ(id->birthSeconds, st.stx_btime.tv_sec) << name;
            EXPECT_EQ(id->birthNanoseconds, st.stx_btime.tv_nsec) << name;
        }
        // The generation ioctl needs a descriptor opened for reading, which works for the folder
        // as well; an O_PATH descriptor would be refused.
        int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        unsigned int generation = 0;
        // Not every file system answers this request. A failure is a valid result here, and the
        // identity must then say that it has no generation.
        const bool hasGeneration = ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
        close(fd);
        EXPECT_EQ(id->hasGeneration, hasGeneration) << name;
        if (hasGeneration) {
            EXPECT_EQ(id->generation, generation) << name;
        }
    }
}

TEST(FileIdentityCompare, EveryPartTellsTwoItemsApart)
{
    // Both optional parts are present, so each case below can differ from this one in a single
    // field.
    const FileIdentity base{.device = 2049,
                            .inode = 12,
                            .hasBirthTime = true,
                            .birthSeconds = 1'700'000'000,
                            .birthNanoseconds = 5,
                            .hasGeneration = true,
                            .generation = 77};
    struct Case {
        const char* what;
        FileIdentity other;
    } cases[] = {
        {"device",
         [&] {
             auto o = base;
             o.device = 2050;
             return o;
         }()},
        {"inode",
         [&] {
             auto o = base;
             o.inode = 13;
             return o;
         }()},
        {"birth seconds",
         [&] {
             auto o = base;
             o.birthSeconds += 1;
             return o;
         }()},
        {"birth nanoseconds",
         [&] {
             auto o = base;
             o.birthNanoseconds = 6;
             return o;
         }()},
        {"birth time recorded",
         [&] {
             auto o = base;
             // The seconds and nanoseconds stay as they were, so the flag alone has to make the
             // two unequal.
             o.hasBirthTime = false;
             return o;
         }()},
        {"generation",
         [&] {
             auto o = base;
             o.generation = 78;
             return o;
         }()},
        {"generation recorded",
         [&] {
             auto o = base;
             o.hasGeneration = false;
             return o;
         }()},
    };
    // Guards the loop below, which a comparison that always answers "different" would also pass.
    EXPECT_EQ(base, FileIdentity(base));
    for (const auto& c : cases)
        EXPECT_NE(base, c.other) << "an identity differing only in its " << c.what;
}

TEST_F(FileIdentityTest, WithoutABirthTimeTheGenerationTellsARecreatedFileApart)
{
    // ext4 made with 128-byte inodes keeps no birth time and hands a freed
    // inode number to the next file at once.
    LoopVolume volume(home(), "mkfs.ext4 -q -F -I 128");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot make and mount an ext4 volume here (needs mkfs.ext4 and root)";
    const fs::path p = volume.root() / "again";
    bool reused = false;
    // Stops at the first attempt where the second file gets the first one's inode number, since
    // that is the case wanted, and gives up after 20.
    for (int attempt = 0; attempt < 20 && !reused; ++attempt) {
        writeText(p, "first");
        auto before = FileIdentity::of(p.string());
        fs::remove(p);
        writeText(p, "second");
        auto after = FileIdentity::of(p.string());
        ASSERT_TRUE(before && after);
        // With a birth time present, or no generation, the inequality below would not show that
        // the generation does the work.
        EXPECT_FALSE(before->hasBirthTime);
        EXPECT_TRUE(before->hasGeneration);
        reused = before->inode == after->inode;
        EXPECT_NE(*before, *after);
        // Clears the path so that the next attempt creates its first file anew.
        fs::remove(p);
    }
    EXPECT_TRUE(reused) << "the volume never reused an inode number, so the case was not tried";
}

} // namespace
