/*
 * Checks what makes two directory entries the same file to FileIdentity. One test compares a file
 * with a symlink to it and looks entries up by path and by folder descriptor; the other removes a
 * file and writes a new one under the same name.
 */
#include "storage/file_identity.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
    auto link = FileIdentity::of((home() / "link").string());
    ASSERT_TRUE(file && link);
    struct stat st {};
    ASSERT_EQ(lstat((home() / "file").c_str(), &st), 0);
    EXPECT_EQ(file->inode, st.st_ino);
    EXPECT_EQ(file->device, st.st_dev);
    EXPECT_NE(*file, *link);
    EXPECT_FALSE(FileIdentity::of((home() / "missing").string()));
    EXPECT_FALSE(FileIdentity::of(""));

    // O_PATH gives a descriptor that only serves to locate the folder. With it an empty entry name
    // means the folder itself, whereas an empty path above has no identity.
    int fd = open(home().c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileIdentity::ofEntry(fd, "file"), file);
    EXPECT_EQ(FileIdentity::ofEntry(fd, ""), FileIdentity::of(home().string()));
    close(fd);
}

TEST_F(FileIdentityTest, ARecreatedFileIsANewIdentity)
{
    fs::path p = home() / "again";
    writeText(p, "first");
    auto before = FileIdentity::of(p.string());
    fs::remove(p);
    // Lets the clock move on, so that a reused inode number still comes with a different birth
    // time.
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

} // namespace
