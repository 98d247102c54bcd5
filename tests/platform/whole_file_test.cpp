#include "platform/whole_file.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <sys/stat.h>

using corvalinth::testing::TempHomeTest;

class WholeFileTest : public TempHomeTest {};

TEST_F(WholeFileTest, ReadsRegularFilesOnlyAndNeverWaitsOnAPipe)
{
    const std::string text("line one\n\0binary\xff", 18);
    corvalinth::testing::writeText(home() / "plain.txt", text);
    EXPECT_EQ(corvalinth::platform::readWholeFile((home() / "plain.txt").string()), text);

    const auto pipe = home() / "planted.xml";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(corvalinth::platform::readWholeFile(pipe.string()), std::nullopt); // returns at once
    EXPECT_EQ(corvalinth::platform::readWholeFile(home().string()), std::nullopt);
    EXPECT_EQ(corvalinth::platform::readWholeFile((home() / "missing").string()), std::nullopt);
    EXPECT_TRUE(corvalinth::platform::readWholeFile("/proc/cpuinfo").has_value());
}
