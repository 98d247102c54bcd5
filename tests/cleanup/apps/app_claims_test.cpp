// What an installed application claims: the support data listed with it,
// and the names that keep a folder out of the leftovers and unclaimed
// passes. Real desktop entries, programs and folders in a temporary home.
#include "cleanup/apps/app_inventory.h"
#include "platform/desktop_entry.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::allocateFile;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::TempFolder;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// Puts a folder first on PATH for the life of the object.
class PathFirst {
public:
    explicit PathFirst(const fs::path& folder)
    {
        const char* path = std::getenv("PATH");
        had_ = path != nullptr;
        saved_ = path ? path : "";
        setenv("PATH", (folder.string() + (saved_.empty() ? "" : ":" + saved_)).c_str(), 1);
    }
    ~PathFirst()
    {
        if (had_)
            setenv("PATH", saved_.c_str(), 1);
        else
            unsetenv("PATH");
    }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};

void makeProgram(const fs::path& path)
{
    writeText(path, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), 0755);
}

const InstalledApp* findApp(const AppInventory::Inventory& inv, const std::string& bundleID)
{
    for (const auto& a : inv.apps)
        if (a.bundleID == bundleID)
            return &a;
    return nullptr;
}

std::set<std::string> supportPaths(const InstalledApp& app)
{
    std::set<std::string> out;
    for (const auto& item : app.supportItems)
        out.insert(item.path);
    return out;
}

bool offered(const std::vector<Leftover>& list, const fs::path& path)
{
    for (const auto& l : list)
        if (l.path == path.string())
            return true;
    return false;
}

} // namespace

class AppClaimsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // System entries live outside the home, as /usr/share does.
        setenv("XDG_DATA_DIRS", system_.str().c_str(), 1);
    }

    // Only the fixture's folders: no Flatpak or snap installation of the
    // machine can leak into a test.
    platform::RegistryLocations registry() const
    {
        auto r = platform::RegistryLocations::fromEnvironment();
        r.flatpakInstallations = {(dataHome() / "flatpak").string()};
        r.snapMountRoot = (home() / "no-snap").string();
        r.snapFileRoot = (home() / "no-snap-files").string();
        return r;
    }

    AppInventory::Inventory scan()
    {
        auto where = registry();
        AppInventory engine(AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit", "Vestrami",
                            AppInventory::cachedResolver(where));
        return engine.scan({}).get();
    }

    fs::path userEntries() const { return dataHome() / "applications"; }
    fs::path systemEntries() const { return system_.path() / "applications"; }
    // Programs installed outside the home, as /usr/bin and /snap/bin are.
    fs::path systemBin() const { return bin_.path(); }

private:
    TempFolder system_;
    TempFolder bin_;
};

// A launcher the user made for another installed app's program (an editor
// opening a project, a browser's web-app window, a game started through its
// store, `flatpak run` of an installed Flatpak) claims none of that
// program's folders by its name, window class or id: uninstalling the
// launcher must not take the editor's settings or the store's games. The
// program's own entry keeps them, and an app whose program is its own still
// claims its folder.
TEST_F(AppClaimsTest, ALauncherForAnotherAppsProgramClaimsNoSupportData)
{
    for (const char* program : {"code", "chromium", "steam", "flatpak"})
        makeProgram(systemBin() / program);
    PathFirst path(systemBin());

    // The programs' own entries: a Snap editor, a browser and a game store
    // from the system's packages, and a Flatpak.
    writeText(systemEntries() / "code_code.desktop",
              desktopEntryText("Visual Editor",
                               "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/code_code.desktop "
                                   + (systemBin() / "code").string() + " --force-user-env %F",
                               "X-SnapInstanceName=code\nStartupWMClass=Code\n"));
    writeText(systemEntries() / "chromium.desktop", desktopEntryText("Chromium", "chromium %U"));
    writeText(systemEntries() / "steam.desktop", desktopEntryText("Steam", "steam %U"));
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Writer/current/active/files");
    writeText(systemEntries() / "org.acme.Writer.desktop",
              desktopEntryText("Writer", "flatpak run --branch=stable --command=writer org.acme.Writer %F",
                               "X-Flatpak=org.acme.Writer\n"));

    // The user's launchers.
    const fs::path project = home() / "work/myproj";
    fs::create_directories(project);
    writeText(userEntries() / "my-project.desktop", desktopEntryText("My Project", "code " + project.string()));
    writeText(userEntries() / "mail-web.desktop",
              desktopEntryText("Mail Web", "chromium --app=https://mail.example.org/",
                               "StartupWMClass=chromium\n"));
    writeText(userEntries() / "space-game.desktop",
              desktopEntryText("Space Game", "steam steam://rungameid/440"));
    writeText(userEntries() / "writer-notes.desktop",
              desktopEntryText("Notes in Writer", "flatpak run org.acme.Writer " + (home() / "notes").string(),
                               "StartupWMClass=WriterNotes\n"));
    // An app of the user's own: its program is nobody else's.
    const fs::path tasker = home() / "Apps/Tasker/tasker";
    makeProgram(tasker);
    writeText(userEntries() / "tasker.desktop", desktopEntryText("Tasker", tasker.string() + " %U"));

    const fs::path editorSettings = configHome() / "Code";
    const fs::path browserSettings = configHome() / "chromium";
    const fs::path browserCache = cacheHome() / "chromium";
    const fs::path games = dataHome() / "Steam";
    const fs::path writerNotes = configHome() / "WriterNotes";
    const fs::path taskerSettings = configHome() / "tasker";
    for (const auto& folder : {editorSettings, browserSettings, browserCache, games, writerNotes, taskerSettings})
        writeFile(folder / "data", 20'000);
    allocateFile(editorSettings / "extensions.bin", 60'000'000);

    const auto inv = scan();
    struct Case {
        const char* id;
        std::set<std::string> items;
    };
    const Case cases[] = {
        {"my-project", {}},
        {"mail-web", {}},
        {"space-game", {}},
        {"writer-notes", {}},
        {"tasker", {taskerSettings.string()}},
        // The programs' own entries keep what is theirs, alone.
        {"chromium", {browserSettings.string(), browserCache.string()}},
        {"steam", {games.string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = findApp(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(supportPaths(*app), c.items);
        for (const auto& item : app->supportItems)
            EXPECT_EQ(item.claimants, 1) << item.path;
    }
    // Uninstalling a launcher moves its entry and nothing more.
    const InstalledApp* launcher = findApp(inv, "my-project");
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(launcher->canBeRemoved());
    EXPECT_EQ(launcher->bundlePath, (userEntries() / "my-project.desktop").string());
    EXPECT_TRUE(launcher->removableSupportItems().empty());
    // The editor's folder is still named after an installed app, so it is
    // never offered as unclaimed either.
    EXPECT_FALSE(offered(inv.unclaimed, editorSettings));
}
