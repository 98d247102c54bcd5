#include "platform/program_folder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

class ProgramFolderTest : public TempHomeTest {};

TEST_F(ProgramFolderTest, AProgramsOwnFolderIsNeverASharedPlace)
{
    writeText(configHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    const std::string h = home().string();
    struct Case {
        std::string program;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {h + "/Apps/editor/code", h + "/Apps/editor"},
        {h + "/Apps/editor/bin/code", h + "/Apps/editor"},
        {h + "/Applications/tool/tool", h + "/Applications/tool"},
        {h + "/Downloads/game/run.sh", h + "/Downloads/game"},
        {"/opt/editor/bin/editor", "/opt/editor"},
        {"/usr/share/editor/editor", "/usr/share/editor"},
        {h + "/Applications/tool.AppImage", std::nullopt},
        {h + "/tool", std::nullopt},
        {h + "/bin/tool", std::nullopt},
        {h + "/.local/bin/tool", std::nullopt},
        {h + "/.local/share/tool", std::nullopt},
        {h + "/Downloads/tool", std::nullopt},
        {"/usr/bin/python3", std::nullopt},
        {"/usr/local/bin/tool", std::nullopt},
        {"/opt/bin/tool", std::nullopt},
        {"/usr/games/tool", std::nullopt},
        {"/snap/bin/tool", std::nullopt},
        {"/bin/sh", std::nullopt},
        {"tool", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::programOwnFolder(c.program, h), c.folder) << c.program;
    // A home at "/" shares nothing of its own with a program below it.
    EXPECT_EQ(platform::programOwnFolder("/srv/app/app", "/"), std::optional<std::string>("/srv/app"));
}

TEST_F(ProgramFolderTest, AWinePrefixIsAnyFolderHoldingDriveCWindows)
{
    const fs::path game = home() / "Games" / "quest";
    fs::create_directories(game / "drive_c" / "windows" / "system32");
    writeFile(game / "drive_c" / "windows" / "system32" / "d3dcompiler_47.dll", 1000);
    fs::create_directories(home() / "Games" / "notwine" / "drive_c" / "data");
    fs::create_directories(home() / "Games" / "quest" / "drive_cx");
    const std::string g = game.string();
    struct Case {
        fs::path path;
        std::optional<std::string> prefix;
    };
    const Case cases[] = {
        {game, g},
        {game / "drive_c", g},
        {game / "drive_c" / "windows" / "system32" / "d3dcompiler_47.dll", g},
        {game / "drive_c" / "users" / "me" / "file.txt", g},
        {game / "drive_cx", std::nullopt},
        {home() / "Games", std::nullopt},
        {home() / "Games" / "notwine" / "drive_c" / "data", std::nullopt},
        {home() / "elsewhere" / "drive_c" / "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::winePrefixHolding(c.path.string()), c.prefix) << c.path;
}

} // namespace
