/*
 * Checks the stamp that tells whether a file is still the one seen before. Two tests write a real
 * file in a temporary home and compare what FileStamp::read returns with the system's own answer
 * or with an earlier stamp. The third needs no file: it changes one field of a stamp at a time and
 * expects the comparison to notice.
 */
#include "cleanup/duplicates/file_stamp.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using corvalinth::FileStamp;
using namespace corvalinth::testing;

namespace {

class FileStampTest : public TempHomeTest {};

TEST_F(FileStampTest, CarriesTheBirthTimeWheneverStatxReportsOne)
{
    const fs::path p = home() / "copy.bin";
    writeFile(p, 5'000);
    auto stamp = FileStamp::read(p.string());
    // Stops the test here if the read failed, because the lines below dereference the optional.
    ASSERT_TRUE(stamp);
    struct statx st {};
    ASSERT_EQ(statx(AT_FDCWD, p.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_SIZE, &st), 0);
    EXPECT_EQ(stamp->size, 5'000);
    // Asking statx for the birth time does not guarantee one: the returned mask tells whether the
    // file system supplied it. Without it the stamp must hold zeros, so two reads of an unchanged
    // file still agree.
    if (st.stx_mask & STATX_BTIME) {
        EXPECT_EQ(stamp->bornSeconds, st.stx_btime.tv_sec);
        EXPECT_EQ(stamp->bornNanoseconds, st.stx_btime.tv_nsec);
    } else {
        EXPECT_EQ(stamp->bornSeconds, 0);
        EXPECT_EQ(stamp->bornNanoseconds, 0);
    }
}

// A copy rewritten in place with its length and modification time put back
// (what `rsync --inplace --times` or `cp -p` onto it leaves) keeps device,
// inode, size, modification and birth time: only the change time tells.
TEST_F(FileStampTest, ACopyEditedInPlaceWithItsTimeRestoredReadsChanged)
{
    const fs::path p = home() / "copy.bin";
    writeFile(p, 5'000, 1);
    const auto before = FileStamp::read(p.string());
    ASSERT_TRUE(before);
    // The old times have to be taken before the write, which moves the modification time.
    struct stat old {};
    ASSERT_EQ(::lstat(p.c_str(), &old), 0);

    // Kernels before 6.13 advance file times only once per clock tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Opened without O_TRUNC, so the file keeps its length and inode.
    const int fd = ::open(p.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Bytes 100 to 105 lie well inside the 5,000, so the size cannot change.
    ASSERT_EQ(::pwrite(fd, "edited", 6, 100), 6);
    ::close(fd);
    // utimensat expects the access time first, then the modification time. It cannot set the
    // change time, and calling it moves that time forward itself.
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

    const auto after = FileStamp::read(p.string());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, before->size);
    // Shows that the modification time really was put back; otherwise the final check could pass
    // for the wrong reason.
    EXPECT_EQ(after->modifiedSeconds, before->modifiedSeconds);
    EXPECT_EQ(after->modifiedNanoseconds, before->modifiedNanoseconds);
    EXPECT_NE(*after, *before);
}

TEST(FileStampCompare, EveryPartTellsTwoCopiesApart)
{
    // A copy deleted and written again with the same length and time, and
    // given the same inode number, differs only in its birth time.
    const FileStamp base{2049, 12, 5'000, 1'700'000'000, 3, 1'699'000'000, 4, 1'700'000'001, 5, 1000};
    struct Case {
        const char* what;
        // Equals base except for one field raised by 1, so a comparison that skips that field
        // fails exactly this row. A field added to the stamp needs a row of its own.
        FileStamp other;
    } cases[] = {
        {"device",
         [&] {
             // The lambda works on its own copy and is called on the spot, so base stays the same
             // for the following rows.
             auto o = base;
             o.device += 1;
             return o;
         }()},
        {"inode",
         [&] {
             auto o = base;
             o.inode += 1;
             return o;
         }()},
        {"size",
         [&] {
             auto o = base;
             o.size += 1;
             return o;
         }()},
        {"modified seconds",
         [&] {
             auto o = base;
             o.modifiedSeconds += 1;
             return o;
         }()},
        {"modified nanoseconds",
         [&] {
             auto o = base;
             o.modifiedNanoseconds += 1;
             return o;
         }()},
        {"birth seconds",
         [&] {
             auto o = base;
             o.bornSeconds += 1;
             return o;
         }()},
        {"birth nanoseconds",
         [&] {
             auto o = base;
             o.bornNanoseconds += 1;
             return o;
         }()},
        {"change seconds",
         [&] {
             auto o = base;
             o.changedSeconds += 1;
             return o;
         }()},
        {"change nanoseconds",
         [&] {
             auto o = base;
             o.changedNanoseconds += 1;
             return o;
         }()},
        {"owner",
         [&] {
             auto o = base;
             o.owner += 1;
             return o;
         }()},
    };
    // Guards the other direction: a comparison that found every pair different would pass all the
    // rows below.
    EXPECT_EQ(base, FileStamp(base));
    for (const auto& c : cases)
        EXPECT_NE(base, c.other) << "a stamp differing only in its " << c.what;
}

} // namespace
