// Which entries are shortcuts, as the registry reads them: an entry whose
// command hands its program a document, a folder or a link owns its entry
// alone, whatever the program is and however the command reaches it; the
// app's own script, a file of the app's own folder, an option's value and
// the desktop's field codes make no shortcut.
#include "platform/application_registry.h"
#include "platform/program_folder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <map>

using namespace corvalinth;
using corvalinth::testing::appImageContent;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::elfContent;
using corvalinth::testing::SavedEnvironment;
using corvalinth::testing::TempFolder;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeProgram;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

using Kept = platform::RegisteredApp::KeptProgram;

class EntryShortcutTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        env_ = std::make_unique<SavedEnvironment>(std::initializer_list<const char*>{"PATH", "XDG_DATA_DIRS"});
        setenv("XDG_DATA_DIRS", (home() / "no-system").c_str(), 1);
        // Stand-ins for the system's programs, which a machine may not have.
        for (const char* program :
             {"gimp", "code", "xdg-open", "gio", "kde-open5", "exo-open", "steam", "lutris", "chromium", "libreoffice",
              "okular", "evince", "mpv", "firefox", "python3", "java", "wine", "love", "node"})
            writeProgram(system_.path() / program);
        setenv("PATH", ((home() / ".local/bin").string() + ":" + system_.str() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override
    {
        env_.reset();
        TempHomeTest::TearDown();
    }

    std::map<std::string, platform::RegisteredApp> listing() const
    {
        std::map<std::string, platform::RegisteredApp> byID;
        for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment(), false).apps)
            byID[app.desktopID] = app;
        return byID;
    }

private:
    TempFolder system_;
    std::unique_ptr<SavedEnvironment> env_;
};

// Programs of every kind in the home: neovim unpacked in a release folder
// of its own and linked into ~/.local/bin, a script and a single compiled
// program in ~/.local/bin, an AppImage, an app unpacked in ~/Apps, a tool
// whose `run` runs a script; and the documents, folders and links entries
// hand them. Each row's entry either is a shortcut to `item` or stays the
// app it was (`item` empty) with the program it had.
TEST_F(EntryShortcutTest, AnEntryThatHandsItsProgramADocumentAFolderOrALinkIsAShortcut)
{
    const fs::path h = home();
    const fs::path localBin = h / ".local/bin";
    const fs::path nvim = h / ".local/nvim-linux-x86_64/bin/nvim";
    writeText(nvim, elfContent(20'000));
    fs::permissions(nvim, fs::perms::owner_all);
    writeFile(h / ".local/nvim-linux-x86_64/share/nvim/runtime/syntax.vim", 2000);
    fs::create_directories(localBin);
    fs::create_symlink(nvim, localBin / "nvim");
    writeText(localBin / "notes", "#!/bin/sh\nexec nvim \"$@\"\n");
    writeText(localBin / "viewer", elfContent(20'000, 2));
    writeText(localBin / "uv", elfContent(20'000, 3));
    const fs::path appImage = h / "Apps/Tool.AppImage";
    writeText(appImage, appImageContent(20'000));
    for (const fs::path& p : {localBin / "notes", localBin / "viewer", localBin / "uv", appImage})
        fs::permissions(p, fs::perms::owner_all);
    const fs::path foo = h / "Apps/Foo/foo";
    writeProgram(foo);
    writeText(h / "Apps/Foo/foo.conf", "fullscreen=1\n");
    writeFile(h / "Apps/Jar/jar.jar", 4000);
    writeFile(h / "Apps/Jar/lib/dep.jar", 4000);
    writeFile(h / "Apps/Lone/lone.jar", 4000);
    writeFile(h / "Apps/Mari0/mari0.love", 4000);
    writeText(h / "Games/Foo/foo.exe", "MZ");
    writeFile(h / "Games/Foo/data.pak", 4000);
    writeText(h / "tool/main.py", "print('tool')\n");
    writeText(h / "tool/util.py", "\n");
    writeText(h / "tool2/main.py", "print('tool2')\n");
    writeText(h / "tool3/main.py", "print('tool3')\n");
    writeText(h / "tool3/config.yml", "a: 1\n");
    writeText(h / "tool4/main.py", "print('tool4')\n");
    writeText(h / "x/app.js", "console.log(1)\n");
    writeText(h / "x/package.json", "{}\n");
    for (const char* document : {"Documents/todo.md", "Documents/budget.ods", "Documents/report.pdf",
                                 "Documents/data.csv", "Pictures/a.png", "a.pdf", "Music/list.m3u"})
        writeText(h / document, "x\n");
    fs::create_directories(h / "src/project");

    const std::string hs = h.string();
    const std::string heroic = "heroic://launch/legendary/Terraria";
    struct Case {
        const char* id;
        std::string exec;
        std::string item;           // empty: no shortcut
        Kept kept = Kept::shortcut; // for an app: what stays of its program
        fs::path keptProgram = {};  // for an app
        fs::path bundle = {};       // for an app whose program or script moves with it
        std::string extra = {};
    };
    const Case cases[] = {
        // A document, a folder or a link handed directly.
        {"nvim-todo", "nvim ~/Documents/todo.md", hs + "/Documents/todo.md"},
        {"gimp-photo", "gimp " + hs + "/Pictures/a.png", hs + "/Pictures/a.png"},
        {"code-project", "code ~/src/project", hs + "/src/project"},
        {"calc-budget", "libreoffice --calc ~/Documents/budget.ods", hs + "/Documents/budget.ods"},
        {"steam-game", "steam steam://rungameid/1", "steam://rungameid/1"},
        {"lutris-game", "lutris lutris:rungame/celeste", "lutris:rungame/celeste"},
        {"web-app", "chromium --app=https://mail.example.org/", "https://mail.example.org/"},
        {"playlist", "mpv --playlist=~/Music/list.m3u", hs + "/Music/list.m3u"},
        // Through an opener.
        {"terraria", "xdg-open " + heroic, heroic},
        {"music", "gio open ~/Music", hs + "/Music"},
        {"kde-doc", "kde-open5 " + hs + "/Documents/report.pdf", hs + "/Documents/report.pdf"},
        {"exo-site", "exo-open https://example.org/", "https://example.org/"},
        // Through env, a shell, the working folder.
        {"env-okular", "env FOO=1 okular ~/a.pdf", hs + "/a.pdf"},
        {"shell-evince", "sh -c \"exec evince ~/a.pdf\"", hs + "/a.pdf"},
        {"relative",
         "okular report.pdf",
         hs + "/Documents/report.pdf",
         Kept::shortcut,
         {},
         {},
         "Path=" + hs + "/Documents\n"},
        // Programs of every kind: a script, a single binary, an AppImage,
        // an interpreter's script handed a document.
        {"notes-script", "notes ~/Documents/todo.md", hs + "/Documents/todo.md"},
        {"viewer-bin", "viewer " + hs + "/Pictures", hs + "/Pictures"},
        {"appimage-doc", appImage.string() + " " + hs + "/Documents/todo.md", hs + "/Documents/todo.md"},
        {"script-doc", "python3 ~/tool4/main.py ~/Documents/data.csv", hs + "/Documents/data.csv"},
        // Near misses: apps as before.
        {"gimp", "gimp %U", "", Kept::none},
        {"firefox", "firefox --new-window", "", Kept::none},
        {"code", "code --disable-gpu", "", Kept::none},
        {"mpv", "mpv --profile=x %U", "", Kept::none},
        {"mpv-work", "mpv --profile work %U", "", Kept::none},
        {"xdg-open-nothing", "xdg-open %u", "", Kept::none},
        // A file in the program's own folder is the app's own.
        {"foo", foo.string() + " --config " + hs + "/Apps/Foo/foo.conf", "", Kept::folder, h / "Apps/Foo"},
        // A runner's script is the app's program, never a document.
        {"jar", "java -jar " + hs + "/Apps/Jar/jar.jar", "", Kept::folder, h / "Apps/Jar"},
        {"lone", "java -jar ~/Apps/Lone/lone.jar", "", Kept::none, {}, h / "Apps/Lone/lone.jar"},
        {"tool", "python3 " + hs + "/tool/main.py", "", Kept::folder, h / "tool"},
        {"tool-config", "python3 " + hs + "/tool3/main.py " + hs + "/tool3/config.yml", "", Kept::folder, h / "tool3"},
        {"node-app", "node " + hs + "/x/app.js", "", Kept::folder, h / "x"},
        {"wine-game", "wine " + hs + "/Games/Foo/foo.exe", "", Kept::folder, h / "Games/Foo"},
        {"mari0", "love " + hs + "/Apps/Mari0/mari0.love", "", Kept::none, {}, h / "Apps/Mari0/mari0.love"},
        {"tool2", "uv run ~/tool2/main.py", "", Kept::interpreter, localBin / "uv"},
    };
    for (const Case& c : cases)
        writeText(dataHome() / "applications" / (std::string(c.id) + ".desktop"),
                  desktopEntryText(c.id, c.exec, c.extra));

    const auto byID = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = std::string(c.id) + ".desktop";
        ASSERT_TRUE(byID.count(id));
        const auto& app = byID.at(id);
        EXPECT_EQ(app.shortcutTo, c.item);
        EXPECT_EQ(app.source, platform::AppSource::user);
        if (!c.item.empty()) {
            EXPECT_EQ(app.keptBecause, Kept::shortcut);
            EXPECT_EQ(app.keptProgram, "");
            EXPECT_EQ(app.bundlePath, app.desktopFile);
            continue;
        }
        EXPECT_EQ(app.keptBecause, c.kept);
        EXPECT_EQ(app.keptProgram, c.keptProgram.empty() ? "" : fs::canonical(c.keptProgram).string());
        EXPECT_EQ(app.bundlePath, c.bundle.empty() ? app.desktopFile : fs::canonical(c.bundle).string());
    }

    // A shortcut's program keeps its own folder, but an AppImage is one
    // file wherever it lies, also when a shortcut hands it a document: the
    // folder beside it is no program's.
    const auto places = platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), hs);
    EXPECT_TRUE(places.holds((h / ".local/nvim-linux-x86_64/share/nvim/runtime").string()));
    EXPECT_TRUE(places.holds((h / "Apps/Foo/node_modules").string()));
    EXPECT_FALSE(places.holds((h / "Apps/notes.txt").string()));
}

} // namespace
