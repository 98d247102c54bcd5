// Reading the files game stores and launchers record their installs in:
// the forms each file takes in the wild, and text that must add nothing.
#include "platform/game_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace corvalinth;
using Paths = std::vector<std::string>;

// A library is either the "path" inside a numbered block or, in the older form, the value of a
// numbered key itself. Both must be absolute: "games" is dropped for being relative, "/mnt/label"
// and "/x" for standing under other keys.
TEST(GameFolders, SteamLibraryListsOldAndNewFormats)
{
    struct Case {
        const char* what;
        std::string vdf;
        Paths paths;
    };
    // The text cut short still yields /mnt/a, because that value was complete; the second "path"
    // has no value and adds nothing. Paths are compared as lists, so their order in the file
    // counts too.
    const Case cases[] = {
        {"current",
         R"("libraryfolders" { "0" { "path" "/home/me/.local/share/Steam" "label" ""
             "apps" { "440" "123" } } "1" { "path" "/mnt/games/SteamLibrary" "totalsize" "0" } })",
         {"/home/me/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        {"older: numbered values",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1690000000\"\n"
         "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"/mnt/games/Lib\"\n}\n",
         {"/mnt/games/Lib"}},
        {"comments, conditions and escapes",
         "// written by Steam\n\"libraryfolders\" [$LINUX] {\n \"0\" { \"path\" \"/mnt/My \\\"Games\\\"\" }\n}\n",
         {"/mnt/My \"Games\""}},
        {"relative and unnamed values are not libraries",
         R"("libraryfolders" { "0" { "path" "games" "label" "/mnt/label" } "contentstatsid" "/x" })",
         {}},
        {"cut short", R"("libraryfolders" { "0" { "path" "/mnt/a" } "1" { "path")", {"/mnt/a"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::steamLibraryPaths(c.vdf), c.paths) << c.what;
}

// The install folder goes by a different key in each store's file: install_path, path or
// folder_name. Other paths in a record, such as save_path, must not turn up as folders.
TEST(GameFolders, HeroicAndLegendaryInstallRecords)
{
    struct Case {
        const char* what;
        std::string json;
        Paths folders;
        Paths programs;
    };
    // A program is expected only where the executable is absolute: /g/Side/run.sh counts, while
    // "Binaries/Quail.exe" and an empty one leave the list empty. Damaged text keeps what was read
    // before the fault, here /g/A.
    const Case cases[] = {
        {"legendary: games by name",
         R"({"Quail": {"app_name": "Quail", "install_path": "/g/Quail", "executable": "Binaries/Quail.exe",
             "prereq_info": {"path": "Prereqs/setup.exe"}, "save_path": "/g/saves"}})",
         {"/g/Quail"},
         {}},
        {"GOG: a list under installed",
         R"({"installed": [{"platform": "linux", "install_path": "/g/Gog 1", "executable": ""},
                           {"install_path": "/g/Gog2", "is_dlc": false, "install_size": 12.5}]})",
         {"/g/Gog 1", "/g/Gog2"},
         {}},
        {"Amazon: a list with path", R"([{"id": "amzn1.x", "version": "1", "path": "/g/Amazon"}])", {"/g/Amazon"}, {}},
        {"sideloaded",
         R"({"games": [{"folder_name": "/g/Side", "install": {"executable": "/g/Side/run.sh"}}]})",
         {"/g/Side"},
         {"/g/Side/run.sh"}},
        {"escaped text", R"({"a": {"install_path": "\/g\/Caf\u00e9"}})", {"/g/Caf\xc3\xa9"}, {}},
        {"what precedes a fault stays", R"({"a": {"install_path": "/g/A"}, "b": {"install_path": )", {"/g/A"}, {}},
        {"not JSON", "install_path = /g/x", {}, {}},
    };
    for (const auto& c : cases) {
        const auto found = platform::heroicInstalls(c.json);
        EXPECT_EQ(found.folders, c.folders) << c.what;
        EXPECT_EQ(found.programs, c.programs) << c.what;
    }
}

// Only the game section counts: prefix and working_dir give folders, exe gives a program. The exe
// under system and the prefix under wine are passed over, and so is main_file.
TEST(GameFolders, LutrisGameFiles)
{
    struct Case {
        const char* what;
        std::string yaml;
        Paths folders;
        Paths programs;
        // Empty unless a row sets it. Without it a relative exe such as start.sh cannot be placed
        // and is dropped.
        std::string gameFolder = {}; // as Lutris's database records it
    };
    // Joining happens before tidying: /g/quake/ with ../tools/./run.sh gives /g/tools/run.sh. The
    // recorded folder helps the exe alone, so the relative working_dir "data" still adds nothing.
    // In single quotes YAML writes an apostrophe twice, so it''s reads as it's.
    const Case cases[] = {
        {"plain", "game:\n  exe: /g/quake/quake\n  args: -x\n", {}, {"/g/quake/quake"}},
        {"quoted, home and comments",
         "game:\n  prefix: '/g/it''s'\n  working_dir: \"~/Games/doom\"  \n  exe: /g/doom/doom.exe # main\n",
         {"/g/it's", "/home/me/Games/doom"},
         {"/g/doom/doom.exe"}},
        {"other sections are not the game's",
         "system:\n  exe: /usr/bin/gamemoderun\nwine:\n  prefix: /g/other\ngame:\n  main_file: /roms/a.iso\n",
         {},
         {}},
        {"relative names", "game:\n  exe: start.sh\n  working_dir: games/x\n", {}, {}},
        {"a relative exe lies in the game's recorded folder",
         "game:\n  exe: bin/quake\n  working_dir: data\n",
         {},
         {"/g/quake/bin/quake"},
         "/g/quake"},
        {"and is taken as the path it names",
         "game:\n  exe: ../tools/./run.sh\n",
         {},
         {"/g/tools/run.sh"},
         "/g/quake/"},
        {"an absolute exe is not moved", "game:\n  exe: /opt/quake/quake\n", {}, {"/opt/quake/quake"}, "/g/quake"},
    };
    for (const auto& c : cases) {
        // The home is passed in, so "~/Games/doom" becomes /home/me/Games/doom on every machine.
        const auto found = platform::lutrisInstalls(c.yaml, "/home/me", c.gameFolder);
        EXPECT_EQ(found.folders, c.folders) << c.what;
        EXPECT_EQ(found.programs, c.programs) << c.what;
    }
}

// Unlike the readers above, this one takes the document whole or not at all: in the row cut short
// the install_dir value is complete, yet there is no result. The key must sit at the top level and
// hold an absolute path as text.
TEST(GameFolders, MinigalaxyInstallDir)
{
    struct Case {
        const char* what;
        std::string json;
        // Unset means no usable setting, which is also what an empty install_dir gives, rather
        // than an empty string.
        std::optional<std::string> dir;
    };
    const Case cases[] = {
        {"as Minigalaxy writes it",
         R"({"locale": "", "lang": "en", "install_dir": "/home/me/GOG Games", "keep_installers": false})",
         "/home/me/GOG Games"},
        {"escapes and other languages", R"({"install_dir": "/mnt/Spi\u00e9le \"GOG\"/"})",
         "/mnt/Spi\xc3\xa9le \"GOG\"/"},
        {"no install_dir", R"({"lang": "en"})", std::nullopt},
        // JSON is UTF-8: a name that is not is no name Minigalaxy wrote.
        {"not UTF-8", "{\"install_dir\": \"/g/ca\xff\"}", std::nullopt},
        {"not a path", R"({"install_dir": "GOG Games"})", std::nullopt},
        {"empty", R"({"install_dir": ""})", std::nullopt},
        {"not text", R"({"install_dir": ["/g"]})", std::nullopt},
        {"nested, not the setting", R"({"games": {"install_dir": "/g"}})", std::nullopt},
        {"cut short", R"({"install_dir": "/home/me/GOG Games", "lang)", std::nullopt},
        {"not an object", R"(["install_dir", "/g"])", std::nullopt},
        {"no JSON", "install_dir=/g", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::minigalaxyInstallDir(c.json), c.dir) << c.what;
}
