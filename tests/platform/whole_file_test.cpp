#include "platform/whole_file.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using corvalinth::testing::TempHomeTest;
namespace platform = corvalinth::platform;

namespace {

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A file of `bytes` that holds no data blocks: as large as it says, without
// the disk space.
void makeSparse(const std::string& path, off_t bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, bytes), 0);
    ::close(fd);
}

} // namespace

class WholeFileTest : public TempHomeTest {};

TEST_F(WholeFileTest, ReadsRegularFilesOnlyAndNeverWaitsOnAPipe)
{
    const std::string text("line one\n\0binary\xff", 18);
    corvalinth::testing::writeText(home() / "plain.txt", text);
    EXPECT_EQ(platform::readWholeFile((home() / "plain.txt").string(), 1024), text);

    const auto pipe = home() / "planted.xml";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(platform::readWholeFile(pipe.string(), 1024), std::nullopt); // returns at once
    EXPECT_EQ(platform::readWholeFile(home().string(), 1024), std::nullopt);
    EXPECT_EQ(platform::readWholeFile((home() / "missing").string(), 1024), std::nullopt);
    EXPECT_TRUE(platform::readWholeFile("/proc/cpuinfo", platform::kSystemTextCap).has_value());
}

// A file over its cap is left unread and named once, however often it is
// asked for; one at the cap is read.
TEST_F(WholeFileTest, AFileOverItsCapIsLeftUnreadWithOneMessage)
{
    const std::string atCap = (home() / "at-cap").string();
    const std::string overCap = (home() / "over-cap").string();
    const std::string sparse = (home() / "Corvalinth.conf").string();
    corvalinth::testing::writeText(atCap, std::string(100, 'a'));
    corvalinth::testing::writeText(overCap, std::string(101, 'a'));
    makeSparse(sparse, off_t{3} << 30); // 3 GB that would take a minute to read

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::readWholeFile(atCap, 100), std::string(100, 'a'));
    EXPECT_EQ(platform::readWholeFile(overCap, 100), std::nullopt);
    EXPECT_EQ(platform::readWholeFile(overCap, 100), std::nullopt);
    EXPECT_EQ(platform::readWholeFile(sparse, platform::kSettingsFileCap), std::nullopt);
    EXPECT_TRUE(platform::isOverCap(sparse, platform::kSettingsFileCap));
    EXPECT_FALSE(platform::isOverCap(atCap, 100));
    // A file that reports no size is held to its cap by what is read.
    EXPECT_EQ(platform::readWholeFile("/proc/self/maps", 16), std::nullopt);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(count(said, "\n"), 3u) << said;
    EXPECT_EQ(count(said, overCap + " is larger than 100 bytes, so it was left unread.\n"), 1u) << said;
    EXPECT_EQ(count(said, sparse + " is larger than 1 MB, so it was left unread.\n"), 1u) << said;
    EXPECT_EQ(count(said, "/proc/self/maps"), 1u) << said;
    EXPECT_EQ(count(said, atCap + " "), 0u) << said;
}
