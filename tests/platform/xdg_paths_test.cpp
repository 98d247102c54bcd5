/*
 * Checks how base folders, user folders and joined paths are worked out. The folder tests run on
 * TempHomeTest because they change environment variables or write user-dirs.dirs; joining paths
 * needs neither, so it is a plain TEST.
 */
#include "platform/xdg_paths.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <cstdlib>

using namespace corvalinth;
using corvalinth::testing::TempHomeTest;

class XdgPathsTest : public TempHomeTest {};

TEST_F(XdgPathsTest, BaseFoldersFollowTheEnvironmentAndIgnoreRelativeValues)
{
    EXPECT_EQ(platform::homeFolder(), home().string());
    EXPECT_EQ(platform::dataHome(), dataHome().string());
    // A relative value counts as unset, so the default under the home folder is expected.
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(platform::cacheHome(), (home() / ".cache").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::dataHome(), (home() / ".local/share").string());
    EXPECT_EQ(platform::scansFolder(), (home() / ".local/share/Vestrami/Scans").string());
    EXPECT_EQ(platform::settingsFile(), (home() / ".config/Vestrami/Corvalinth.conf").string());
}

TEST_F(XdgPathsTest, UserFoldersComeFromUserDirsFile)
{
    // Five lines give three folders: the comment and the broken line add none. Closing slashes go,
    // so "$HOME/" becomes the home folder itself.
    corvalinth::testing::writeText(configHome() / "user-dirs.dirs", "# comment\n"
                                                                    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                                                    "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
                                                                    "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                                                                    "broken line\n");
    EXPECT_EQ(platform::userFolder("DOWNLOAD"), (home() / "Downloads").string());
    EXPECT_EQ(platform::userFolder("DOCUMENTS"), "/srv/docs");
    EXPECT_EQ(platform::userFolder("DESKTOP"), home().string());
    EXPECT_EQ(platform::userFolder("MUSIC"), "");
    EXPECT_EQ(platform::userFolders().size(), 3u);
}

TEST(JoinPath, JoinsWithOneSeparator)
{
    EXPECT_EQ(platform::joinPath("/a", "b"), "/a/b");
    // Slashes on both sides of the join become one, and an empty second part adds none.
    EXPECT_EQ(platform::joinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(platform::joinPath("/", "b"), "/b");
    EXPECT_EQ(platform::joinPath("/a", ""), "/a");
}
