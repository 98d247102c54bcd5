/*
 * Checks reading and writing single keys of the settings file, mostly by comparing the whole text
 * left on disk. The tests run on TempHomeTest and use Vestrami/Corvalinth.conf under configHome().
 * A write answers with an empty string when it worked and a reason when it did not; a read answers
 * nullopt when it has no value to give. The later tests put something unusual in the way: a file
 * for the folder, a link, a pipe or an oversized file.
 */
#include "platform/settings_file.h"
#include "platform/xdg_paths.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace corvalinth;
using corvalinth::testing::writeText;

namespace {
// A file that cannot be opened gives an empty string, the same as an empty file, so callers
// compare with text that is not empty.
std::string readWhole(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

class SettingsFileTest : public corvalinth::testing::TempHomeTest {};

TEST_F(SettingsFileTest, WritesANewFileInTheSettingsFolder)
{
    EXPECT_EQ(platform::readSetting("lastUpdateCheck"), std::nullopt);
    ASSERT_EQ(platform::writeSetting("lastUpdateCheck", "2026-12-16T10:00:00Z"), "");
    const fs::path file = configHome() / "Vestrami/Corvalinth.conf";
    EXPECT_EQ(readWhole(file), "[General]\nlastUpdateCheck=2026-12-16T10:00:00Z\n");
    EXPECT_EQ(platform::readSetting("lastUpdateCheck"), "2026-12-16T10:00:00Z");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions:
    // reading and writing for the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, ChangesOneKeyAndKeepsEveryOtherLine)
{
    const fs::path file = configHome() / "Vestrami/Corvalinth.conf";
    // The same key stands under [Window] too, so a search that ignored sections would read or
    // change the wrong line.
    const std::string others = "[Window]\ngeometry=@ByteArray(\\x1\\xd9)\nlastUpdateCheck=not-this-one\n";
    writeText(file, "[General]\nmapDepth=3\nnote=\"a;b \\\"c\\\"\"\n\n" + others);

    // The new key goes after the last line of [General] and before the blank line that ends it;
    // the second write below finds it there and changes only its value.
    ASSERT_EQ(platform::writeSetting("lastUpdateCheck", "2026-01-01T00:00:00Z"), "");
    EXPECT_EQ(readWhole(file),
              "[General]\nmapDepth=3\nnote=\"a;b \\\"c\\\"\"\nlastUpdateCheck=2026-01-01T00:00:00Z\n\n" + others);
    ASSERT_EQ(platform::writeSetting("lastUpdateCheck", "2026-02-02T00:00:00Z"), "");
    EXPECT_EQ(readWhole(file),
              "[General]\nmapDepth=3\nnote=\"a;b \\\"c\\\"\"\nlastUpdateCheck=2026-02-02T00:00:00Z\n\n" + others);
    EXPECT_EQ(platform::readSetting("note"), "a;b \"c\"");
    EXPECT_EQ(platform::readSetting("mapDepth"), "3");

    // A file with sections but no [General] gets one in front.
    writeText(file, others);
    ASSERT_EQ(platform::writeSetting("lastUpdateCheck", "x"), "");
    EXPECT_EQ(readWhole(file), "[General]\nlastUpdateCheck=x\n\n" + others);
    // Nothing is left behind beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ValuesThatNeedQuotingAndKeysThatAreRefused)
{
    for (const std::string value : {"a,b", "a;b", " padded ", "say \"hi\"", "back\\slash", "@at", "caf\u00e9", ""}) {
        // Each value replaces the one before under the same key. Only the round trip is checked;
        // the last value must come back as an empty string, not as nullopt.
        ASSERT_EQ(platform::writeSetting("value", value), "") << value;
        EXPECT_EQ(platform::readSetting("value"), value);
    }
    EXPECT_NE(platform::writeSetting("Window/geometry", "x"), "");
    EXPECT_NE(platform::writeSetting("bad key", "x"), "");
    EXPECT_EQ(platform::readSetting("bad key"), std::nullopt);
}

TEST_F(SettingsFileTest, FolderThatCannotBeMadeGivesAReason)
{
    // A file where the settings folder should be stops even root.
    writeText(configHome() / "Vestrami", "not a folder");
    std::string why = platform::writeSetting("lastUpdateCheck", "x");
    EXPECT_NE(why.find("cannot "), std::string::npos) << why;
    EXPECT_EQ(platform::readSetting("lastUpdateCheck"), std::nullopt);
}

TEST_F(SettingsFileTest, LinkedSettingsFileIsWrittenWhereItPoints)
{
    const fs::path target = home() / "dotfiles/Corvalinth.conf";
    writeText(target, "[General]\nmapDepth=1\n");
    fs::create_directories(configHome() / "Vestrami");
    fs::create_symlink(target, configHome() / "Vestrami/Corvalinth.conf");
    ASSERT_EQ(platform::writeSetting("lastUpdateCheck", "2026-12-16T10:00:00Z"), "");
    // Renaming a new file over the settings path would turn the link into a plain file and leave
    // the target with its old text; these two checks rule that out.
    EXPECT_TRUE(fs::is_symlink(configHome() / "Vestrami/Corvalinth.conf"));
    EXPECT_EQ(readWhole(target), "[General]\nmapDepth=1\nlastUpdateCheck=2026-12-16T10:00:00Z\n");
}

TEST_F(SettingsFileTest, SomethingOtherThanAFileIsNeverReplaced)
{
    // A settings path that is (or links to) a device or a pipe is refused
    // rather than renamed over. A pipe stands in for a device here, so a
    // fault cannot harm the machine.
    const fs::path fifo = home() / "pipe";
    // Nothing opens the other end, so a blocking open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(configHome() / "Vestrami");
    fs::create_symlink(fifo, configHome() / "Vestrami/Corvalinth.conf");
    EXPECT_NE(platform::writeSetting("lastUpdateCheck", "x"), "");
    EXPECT_NE(platform::writeSetting(fifo.string(), "lastUpdateCheck", "x"), "");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(configHome() / "Vestrami/Corvalinth.conf"));
    EXPECT_EQ(platform::readSetting("lastUpdateCheck"), std::nullopt); // and reading does not wait on the pipe
}

// A settings file larger than settings can be is neither read nor replaced:
// writing one key would put a one-line file in place of the whole of it.
TEST_F(SettingsFileTest, AFileOverTheSettingsCapIsNeitherReadNorReplaced)
{
    const fs::path file = configHome() / "Vestrami/Corvalinth.conf";
    const std::string head = "[General]\nlastUpdateCheck=2026-12-16T10:00:00Z\n";
    // The head is 47 bytes, which makes 1,000,047 in all, just over the cap. The key stands near
    // the start, so nullopt below shows a refused file, not a missed key.
    writeText(file, head + std::string(1'000'000, '#'));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::readSetting("lastUpdateCheck"), std::nullopt);
    EXPECT_NE(platform::writeSetting("lastUpdateCheck", "2027-01-01T00:00:00Z"), "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readWhole(file), head + std::string(1'000'000, '#'));
    // Comparing the whole capture also shows that the refused read and the refused write print one
    // message between them.
    EXPECT_EQ(said, "corvalinth: " + file.string()
                        + " is larger than 1 MB, so Corvalinth starts with the default settings and does not save "
                          "changes to them.\n");
}
