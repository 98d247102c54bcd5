// What an installed application claims: the support data listed with it,
// and the names that keep a folder out of the leftovers and unclaimed
// passes. Real desktop entries, programs and folders in a temporary home.
#include "cleanup/apps/app_inventory.h"
#include "platform/desktop_entry.h"
#include "platform/path_text.h"
#include "tests/support/fixture_registry.h"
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
using corvalinth::testing::writeProgram;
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

    platform::RegistryLocations registry() const { return corvalinth::testing::fixtureRegistry(home()); }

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

    void checkLaunchersOfTheEditor(bool snap);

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
        writeProgram(systemBin() / program);
    PathFirst path(systemBin());

    // The programs' own entries: a Snap editor, a browser and a game store
    // from the system's packages, and a Flatpak.
    writeText(systemEntries() / "code_code.desktop",
              desktopEntryText("Visual Editor",
                               "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/code_code.desktop "
                                   + (systemBin() / "code").string() + " --force-user-env %F",
                               "X-SnapInstanceName=code\nStartupWMClass=Code\n"));
    writeText(systemEntries() / "chromium.desktop", desktopEntryText("Chromium", "chromium %U"));
    // A package whose entry runs the real program while PATH holds a wrapper
    // of the same name (/usr/share/code/code and /usr/bin/code).
    const fs::path atomicProgram = systemBin() / "share/atomic/atomic";
    writeProgram(atomicProgram);
    writeProgram(systemBin() / "atomic");
    writeText(systemEntries() / "atomic.desktop", desktopEntryText("Atomic", atomicProgram.string() + " %F"));
    writeText(systemEntries() / "steam.desktop", desktopEntryText("Steam", "steam %U"));
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Writer/current/active/files");
    // A Flatpak whose command shares its name with a script on the user's
    // PATH in the home.
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Notepad/current/active/files");
    writeText(systemEntries() / "org.acme.Notepad.desktop",
              desktopEntryText("Notepad", "flatpak run --command=notepad org.acme.Notepad %F",
                               "X-Flatpak=org.acme.Notepad\n"));
    writeProgram(home() / "bin/notepad");
    PathFirst homeBin(home() / "bin");
    writeText(systemEntries() / "org.acme.Writer.desktop",
              desktopEntryText("Writer", "flatpak run --branch=stable --command=writer org.acme.Writer %F",
                               "X-Flatpak=org.acme.Writer\n"));

    // The user's launchers.
    const fs::path project = home() / "work/myproj";
    fs::create_directories(project);
    writeText(userEntries() / "my-project.desktop", desktopEntryText("My Project", "code " + project.string()));
    writeText(userEntries() / "mail-web.desktop",
              desktopEntryText("Mail Web", "chromium --app=https://mail.example.org/", "StartupWMClass=chromium\n"));
    writeText(userEntries() / "atomic-project.desktop",
              desktopEntryText("Atomic Project", "atomic " + project.string()));
    writeText(userEntries() / "notepad-project.desktop",
              desktopEntryText("Notepad Project", "notepad " + project.string()));
    writeText(userEntries() / "space-game.desktop", desktopEntryText("Space Game", "steam steam://rungameid/440"));
    writeText(userEntries() / "writer-notes.desktop",
              desktopEntryText("Notes in Writer", "flatpak run org.acme.Writer " + (home() / "notes").string(),
                               "StartupWMClass=WriterNotes\n"));
    // An app of the user's own: its program is nobody else's.
    const fs::path tasker = home() / "Apps/Tasker/tasker";
    writeProgram(tasker);
    writeText(userEntries() / "tasker.desktop", desktopEntryText("Tasker", tasker.string() + " %U"));

    const fs::path editorSettings = configHome() / "Code";
    const fs::path browserSettings = configHome() / "chromium";
    const fs::path browserCache = cacheHome() / "chromium";
    const fs::path games = dataHome() / "Steam";
    const fs::path writerNotes = configHome() / "WriterNotes";
    const fs::path taskerSettings = configHome() / "tasker";
    const fs::path atomicSettings = configHome() / "atomic";
    const fs::path notepadSettings = configHome() / "notepad";
    for (const auto& folder : {editorSettings, browserSettings, browserCache, games, writerNotes, taskerSettings,
                               atomicSettings, notepadSettings})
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
        {"atomic-project", {}},
        {"notepad-project", {}},
        {"tasker", {taskerSettings.string()}},
        // The programs' own entries keep what is theirs, alone.
        {"chromium", {browserSettings.string(), browserCache.string()}},
        {"steam", {games.string()}},
        {"atomic", {atomicSettings.string()}},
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
    // A program in the home that a launcher starts stays with the app it
    // belongs to: the launcher hands it a folder, so it is a shortcut,
    // which keeps no program of its own.
    const InstalledApp* notepadLauncher = findApp(inv, "notepad-project");
    ASSERT_NE(notepadLauncher, nullptr);
    EXPECT_EQ(notepadLauncher->bundlePath, (userEntries() / "notepad-project.desktop").string());
    EXPECT_EQ(notepadLauncher->keptBecause, "shortcut");
    EXPECT_EQ(notepadLauncher->shortcutTo, project.string());
    EXPECT_EQ(notepadLauncher->executable, (home() / "bin/notepad").string());
    // The editor's folder is still named after an installed app, so it is
    // never offered as unclaimed either.
    EXPECT_FALSE(offered(inv.unclaimed, editorSettings));
}

// A launcher is recognised whatever way its entry reaches the editor: a
// shell's -c command, env with an option that takes a value, a shell that
// changes folder first, a link of the user's on the PATH, or a wrapper that
// picks a GPU or a unit of the service manager. None of them
// claims the editor's settings, by program name or by the window class they
// copied from its entry; one whose shell command cannot be followed claims
// nothing by that window class either. Uninstalling any of them moves its
// entry alone, and the editor's folder stays claimed by the editor alone.
// The editor is a Snap in one run and a system entry in the other.
void AppClaimsTest::checkLaunchersOfTheEditor(bool snap)
{
    for (const char* program : {"code", "prime-run", "systemd-run", "uwsm", "gamescope", "vglrun"})
        writeProgram(systemBin() / program);
    PathFirst path(systemBin());
    if (snap) {
        writeText(systemEntries() / "code_code.desktop",
                  desktopEntryText("Visual Editor", (systemBin() / "code").string() + " --force-user-env %F",
                                   "X-SnapInstanceName=code\nStartupWMClass=Code\n"));
    } else {
        // A package's entry runs the real program; PATH holds its wrapper.
        writeProgram(systemBin() / "share/code/code");
        writeText(systemEntries() / "code.desktop",
                  desktopEntryText("Visual Editor", (systemBin() / "share/code/code").string() + " --unity-launch %F",
                                   "StartupWMClass=Code\n"));
    }
    fs::create_directories(home() / ".local/bin");
    fs::create_symlink(systemBin() / "code", home() / ".local/bin/my-editor");
    PathFirst homeBin(home() / ".local/bin");
    const fs::path project = home() / "work/myproj";
    fs::create_directories(project);
    // A script of the project's, which the editor is handed to open.
    const fs::path script = project / "run.sh";
    writeProgram(script);
    struct Launcher {
        const char* id;
        std::string exec;
        const char* extra;
    };
    const Launcher launchers[] = {
        {"shell-project", "sh -c \"code --new-window " + project.string() + "\"", "StartupWMClass=Code\n"},
        {"env-project", "env -u ELECTRON_RUN_AS_NODE code " + project.string(), "StartupWMClass=Code\n"},
        {"bash-project", "bash -lc 'cd " + project.string() + " && exec code .'", "StartupWMClass=Code\n"},
        {"linked-project", "my-editor " + project.string(), "StartupWMClass=Code\n"},
        {"opaque-project", "sh -c 'if true; then code " + project.string() + "; fi'", "StartupWMClass=Code\n"},
        {"gpu-project", "prime-run code " + project.string(), "StartupWMClass=Code\n"},
        {"unit-project", "systemd-run --user --scope -p CPUWeight=50 code " + project.string(),
         "StartupWMClass=Code\n"},
        {"uwsm-project", "uwsm app -- my-editor " + project.string(), "StartupWMClass=Code\n"},
        // A wrapper whose command can't be read is no one's program either.
        {"opaque-wrapper-project", "gamescope -f code " + project.string(), "StartupWMClass=Code\n"},
        // One this reading doesn't know hands the editor's program on.
        {"unknown-wrapper-project", "vglrun -d :0 code " + project.string(), "StartupWMClass=Code\n"},
        {"unknown-wrapper-link", "vglrun my-editor " + project.string(), "StartupWMClass=Code\n"},
        // The editor handed a program file reads as a wrapper of it: the
        // entry still starts the editor.
        {"editor-script", "code " + script.string(), "StartupWMClass=Code\n"},
        {"linked-editor-script", "my-editor --new-window " + script.string(), "StartupWMClass=Code\n"},
    };
    for (const auto& l : launchers)
        writeText(userEntries() / (std::string(l.id) + ".desktop"), desktopEntryText(l.id, l.exec, l.extra));
    const fs::path settings = configHome() / "Code";
    writeFile(settings / "User/settings.json", 20'000);

    const auto inv = scan();
    for (const auto& l : launchers) {
        SCOPED_TRACE(l.id);
        const InstalledApp* launcher = findApp(inv, l.id);
        ASSERT_NE(launcher, nullptr);
        EXPECT_TRUE(supportPaths(*launcher).empty());
        EXPECT_TRUE(launcher->canBeRemoved());
        EXPECT_EQ(launcher->bundlePath, (userEntries() / (std::string(l.id) + ".desktop")).string());
        EXPECT_TRUE(launcher->removableSupportItems().empty());
    }
    EXPECT_FALSE(offered(inv.unclaimed, settings));
    EXPECT_FALSE(offered(inv.leftovers, settings));
    if (!snap) {
        const InstalledApp* editor = findApp(inv, "code");
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(supportPaths(*editor), std::set<std::string>{settings.string()});
        EXPECT_EQ(editor->supportItems.front().claimants, 1);
    }
}

TEST_F(AppClaimsTest, LaunchersOfASnapEditorClaimNothingHoweverTheyStartIt)
{
    checkLaunchersOfTheEditor(true);
}

TEST_F(AppClaimsTest, LaunchersOfASystemEditorClaimNothingHoweverTheyStartIt)
{
    checkLaunchersOfTheEditor(false);
}

// Mail, keys and passwords, machine and container images and search indexes
// are the user's own whatever happened to the program that kept them: one
// large store of each kind, by the names those programs use in the XDG
// folders, in ~/.var/app and in ~/snap, is never offered as unclaimed or as
// a leftover when no app claims it.
TEST_F(AppClaimsTest, TheUsersStoresAreNeverOfferedAsLeftoversOrUnclaimed)
{
    struct Case {
        const char* kind;
        fs::path folder;
    };
    const Case cases[] = {
        {"mail store", dataHome() / "evolution"},
        {"mail store", configHome() / "Mail"},
        {"mail store", home() / ".var/app/org.mozilla.Thunderbird"},
        {"mail store", home() / ".var/app/org.gnome.Geary"},
        {"mail store", home() / "snap/thunderbird"},
        {"mail store", cacheHome() / "org.gnome.Evolution"},
        {"keyring", dataHome() / "keyrings"},
        {"password store", dataHome() / "password-store"},
        {"password store", home() / ".var/app/org.keepassxc.KeePassXC"},
        {"password store", home() / ".var/app/org.gnome.World.Secrets"},
        {"machine images", dataHome() / "gnome-boxes"},
        {"machine images", dataHome() / "libvirt"},
        {"machine images", home() / ".var/app/org.gnome.Boxes"},
        {"container images", dataHome() / "containers"},
        {"container images", home() / ".var/app/io.podman_desktop.PodmanDesktop"},
        {"search index", dataHome() / "baloo"},
        {"search index", stateHome() / "tracker3"},
        {"search index", home() / ".var/app/org.recoll.recoll"},
    };
    for (const auto& c : cases)
        allocateFile(c.folder / "store.img", 60'000'000);
    // The controls: a gone app's container and an unclaimed folder are offered.
    allocateFile(home() / ".var/app/org.gone.Game/data.bin", 60'000'000);
    allocateFile(dataHome() / "Oldthing/blob", 60'000'000);

    const auto inv = scan();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.folder.string());
        EXPECT_FALSE(offered(inv.leftovers, c.folder));
        EXPECT_FALSE(offered(inv.unclaimed, c.folder));
    }
    EXPECT_TRUE(offered(inv.leftovers, home() / ".var/app/org.gone.Game"));
    EXPECT_TRUE(offered(inv.unclaimed, dataHome() / "Oldthing"));
    EXPECT_EQ(inv.leftovers.size() + inv.unclaimed.size(), 2u);
}

// A mail store is never listed as an app's data to clear or uninstall with
// it, whether the mail program is hand-installed, a Flatpak or a Snap.
TEST_F(AppClaimsTest, AMailProgramsStoreIsNeverItsSupportData)
{
    const fs::path thunderbird = home() / "Apps/thunderbird/thunderbird";
    writeProgram(thunderbird);
    writeText(userEntries() / "thunderbird.desktop", desktopEntryText("Thunderbird", thunderbird.string() + " %u"));
    fs::create_directories(dataHome() / "flatpak/app/org.gnome.Geary/current/active/files");
    writeText(systemEntries() / "org.gnome.Geary.desktop",
              desktopEntryText("Geary", "true", "X-Flatpak=org.gnome.Geary\n"));
    writeText(systemEntries() / "betterbird_betterbird.desktop",
              desktopEntryText("Betterbird", "true", "X-SnapInstanceName=betterbird\n"));
    writeProgram(systemBin() / "evolution");
    PathFirst path(systemBin());
    writeText(systemEntries() / "org.gnome.Evolution.desktop", desktopEntryText("Evolution", "evolution"));

    const fs::path profiles = home() / ".thunderbird";
    const fs::path gearyContainer = home() / ".var/app/org.gnome.Geary";
    const fs::path snapProfiles = home() / "snap/betterbird";
    const fs::path evolutionMail = dataHome() / "evolution";
    const fs::path evolutionCache = cacheHome() / "org.gnome.Evolution";
    for (const auto& folder : {profiles, gearyContainer, snapProfiles, evolutionMail, evolutionCache})
        writeFile(folder / "Mail/Inbox", 20'000);
    // The control: another Flatpak's container is its support data.
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Paint/current/active/files");
    writeText(systemEntries() / "org.acme.Paint.desktop",
              desktopEntryText("Paint", "true", "X-Flatpak=org.acme.Paint\n"));
    const fs::path paintContainer = home() / ".var/app/org.acme.Paint";
    writeFile(paintContainer / "config/settings", 20'000);

    const auto inv = scan();
    for (const char* id : {"thunderbird", "org.gnome.Geary", "betterbird_betterbird", "org.gnome.Evolution"}) {
        SCOPED_TRACE(id);
        const InstalledApp* app = findApp(inv, id);
        ASSERT_NE(app, nullptr);
        for (const auto& folder : {profiles, gearyContainer, snapProfiles, evolutionMail, evolutionCache})
            EXPECT_EQ(supportPaths(*app).count(folder.string()), 0u) << folder;
    }
    const InstalledApp* paint = findApp(inv, "org.acme.Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(supportPaths(*paint), std::set<std::string>{paintContainer.string()});
}

// The unclaimed pass knows an installed app by every name the Applications
// tab does: its window class, name, id and program name, each also without
// the trailing version number its data folder may carry (Anki keeps
// "Anki2"). Folders named after nothing installed are still offered.
TEST_F(AppClaimsTest, TheUnclaimedPassKnowsAnAppByItsWindowClassAndVersionedNames)
{
    for (const char* program : {"telegram-desktop", "anki", "tiled"})
        writeProgram(systemBin() / program);
    PathFirst path(systemBin());
    writeText(systemEntries() / "org.telegram.desktop.desktop",
              desktopEntryText("Telegram", "telegram-desktop -- %u", "StartupWMClass=TelegramDesktop\n"));
    writeText(systemEntries() / "anki.desktop", desktopEntryText("Anki", "anki %f"));
    writeText(systemEntries() / "org.mapeditor.Tiled.desktop", desktopEntryText("Tiled", "tiled %F"));

    struct Case {
        fs::path folder;
        bool offered;
    };
    const Case cases[] = {
        {dataHome() / "TelegramDesktop", false}, // the window class
        {dataHome() / "Anki2", false},           // the name, and the program, with a version
        {configHome() / "tiled-3", false},       // the id's last part, with a version
        {stateHome() / "Anki", false},
        {dataHome() / "Ankiweb", true},
        {dataHome() / "TelegramDesktopBackup", true},
        {configHome() / "Oldthing2", true},
    };
    for (const auto& c : cases)
        allocateFile(c.folder / "blob", 60'000'000);

    const auto inv = scan();
    ASSERT_NE(findApp(inv, "org.telegram.desktop"), nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(offered(inv.unclaimed, c.folder), c.offered) << c.folder;
}

// Installed apps the list does not show still hold on to their data: a
// Flatpak installed without its menu entries on the data folders is not
// listed, yet its container is no leftover; an AppImage started by its path
// (not on PATH) claims its name in the unclaimed pass.
TEST_F(AppClaimsTest, InstalledAppsOutsideTheListAndOffThePathKeepTheirData)
{
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Unlisted/current/active/files");
    const fs::path unlisted = home() / ".var/app/org.acme.Unlisted";
    allocateFile(unlisted / "data/library.db", 60'000'000);
    const fs::path gone = home() / ".var/app/org.acme.Gone"; // the control
    allocateFile(gone / "data/library.db", 60'000'000);

    const fs::path appImage = home() / "Downloads/Joplin-2.13.11.AppImage";
    writeProgram(appImage);
    writeText(userEntries() / "appimagekit-joplin.desktop",
              desktopEntryText("Joplin", appImage.string() + " %U", "X-AppImage-Version=2.13.11\n"));
    const fs::path joplin = configHome() / "Joplin";
    allocateFile(joplin / "database.sqlite", 60'000'000);
    const fs::path other = configHome() / "Notable"; // the control
    allocateFile(other / "database.sqlite", 60'000'000);

    const auto inv = scan();
    EXPECT_EQ(findApp(inv, "org.acme.Unlisted"), nullptr);
    EXPECT_FALSE(offered(inv.leftovers, unlisted));
    EXPECT_TRUE(offered(inv.leftovers, gone));

    const InstalledApp* app = findApp(inv, "appimagekit-joplin");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->source, "appImage");
    EXPECT_EQ(platform::findProgram(platform::baseName(appImage.string())), "");
    EXPECT_FALSE(offered(inv.unclaimed, joplin));
    EXPECT_TRUE(offered(inv.unclaimed, other));
}

// A wrapper that hands an app its program, and a command a shell runs
// before or beside it, are no names of the app: the folders named after
// them are not its support data, so uninstalling or clearing the app never
// takes them. The app keeps what its own names claim.
TEST_F(AppClaimsTest, AWrapperOrAStepGivesTheAppNoDataByItsName)
{
    const fs::path localBin = home() / ".local/bin";
    const fs::path bin = home() / "bin";
    for (const fs::path& program : {localBin / "gpu-run", bin / "vpn-up", bin / "mywrap", bin / "logwrap"})
        writeProgram(program);
    PathFirst pathBin(bin);
    PathFirst pathLocal(localBin);
    for (const char* program : {"Foo/foo", "Bar/bar", "Baz/baz", "Qux/qux"})
        writeProgram(home() / "Apps" / program);
    fs::create_symlink(home() / "Apps/Foo/foo", localBin / "foo");
    struct Case {
        const char* id;
        std::string exec;
        fs::path own;        // named after the app
        fs::path notTheApps; // named after its wrapper or step
    };
    const Case cases[] = {
        {"foo", "gpu-run foo %U", configHome() / "foo", configHome() / "gpu-run"},
        {"bar", "sh -c \"~/bin/vpn-up && exec ~/Apps/Bar/bar\"", cacheHome() / "bar", cacheHome() / "vpn-up"},
        {"baz", "env LANG=C mywrap -n 2 " + (home() / "Apps/Baz/baz").string(), configHome() / "baz",
         configHome() / "mywrap"},
        {"qux", "sh -c '~/Apps/Qux/qux 2>&1 | logwrap -t qux'", configHome() / "qux", dataHome() / "logwrap"},
    };
    for (const Case& c : cases) {
        writeText(userEntries() / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec));
        writeFile(c.own / "data", 20'000);
        writeFile(c.notTheApps / "data", 20'000);
    }
    const auto inv = scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = findApp(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(supportPaths(*app), std::set<std::string>{c.own.string()});
        EXPECT_EQ(platform::baseName(app->executable), c.id);
    }
    for (const auto& app : inv.apps)
        for (const Case& c : cases)
            EXPECT_FALSE(supportPaths(app).count(c.notTheApps.string())) << app.bundleID << " " << c.notTheApps;
}

// A program an entry only hands to one the reading doesn't know is the
// app's by a guess: a shortcut that stops, restarts or shows the manual of
// a program of the user's names it without being it. Such an entry claims
// no data by that program's name, so neither uninstalling nor clearing it
// takes the program's settings, keys or cache; it keeps what its own id
// claims. The program's folders stay out of the leftovers too.
TEST_F(AppClaimsTest, AProgramAnEntryOnlyHandsOnGivesItNoDataByItsName)
{
    for (const char* program : {"pkill", "systemctl", "xterm", "man"})
        writeProgram(systemBin() / program);
    PathFirst system(systemBin());
    PathFirst pathBin(home() / "bin");
    for (const char* program : {"syncthing", "syncd", "notes"})
        writeProgram(home() / "bin" / program);
    struct Case {
        const char* id;
        std::string exec;
        const char* program;
    };
    const Case cases[] = {
        {"stop-sync", "pkill syncthing", "syncthing"},
        {"restart-sync", "systemctl --user restart syncd", "syncd"},
        {"notes-manual", "xterm -e man notes", "notes"},
    };
    for (const Case& c : cases) {
        writeText(userEntries() / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec));
        writeFile(configHome() / c.program / "config.xml", 20'000);
        writeFile(cacheHome() / c.program / "index", 20'000);
        writeFile(configHome() / c.id / "settings", 20'000);
    }
    const auto inv = scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = findApp(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(platform::baseName(app->executable), c.program);
        EXPECT_EQ(supportPaths(*app), std::set<std::string>{(configHome() / c.id).string()});
        EXPECT_TRUE(app->preselectedSupportItems().empty());
        for (const fs::path& folder : {configHome() / c.program, cacheHome() / c.program}) {
            EXPECT_FALSE(offered(inv.leftovers, folder)) << folder;
            EXPECT_FALSE(offered(inv.unclaimed, folder)) << folder;
        }
    }
}

// An entry that hands its program a document, a folder or a link is a
// shortcut to it: it claims no data by its program's names (neovim's
// settings, data, state and cache), nor by its own name, id or window class
// (the Terraria entry of a game launcher, whose players and worlds lie in
// ~/.local/share/Terraria). Those names still keep the folders from being
// offered as leftovers or unclaimed while the shortcut is installed. An app
// whose program is its own still claims its data.
TEST_F(AppClaimsTest, AShortcutClaimsNoDataByItsProgramsNamesOrItsOwn)
{
    for (const char* program : {"xdg-open", "gimp", "steam", "okular"})
        writeProgram(systemBin() / program);
    PathFirst path(systemBin());
    const fs::path localBin = home() / ".local/bin";
    const fs::path nvim = home() / ".local/nvim-linux-x86_64/bin/nvim";
    writeProgram(nvim);
    writeFile(home() / ".local/nvim-linux-x86_64/lib/nvim/parser.so", 20'000);
    fs::create_directories(localBin);
    fs::create_symlink(nvim, localBin / "nvim");
    PathFirst homeBin(localBin);
    for (const char* document : {"Documents/todo.md", "Pictures/a.png", "a.pdf"})
        writeText(home() / document, "x\n");
    const fs::path tasker = home() / "Apps/Tasker/tasker";
    writeProgram(tasker);
    writeText(userEntries() / "tasker.desktop", desktopEntryText("Tasker", tasker.string() + " %U"));

    struct Case {
        const char* id;
        const char* name;
        std::string exec;
        const char* extra;
        std::vector<fs::path> notItsData; // 60 MB each when `large`
        bool large;
    };
    const Case cases[] = {
        {"nvim",
         "Neovim",
         "nvim ~/Documents/todo.md",
         "",
         {configHome() / "nvim", dataHome() / "nvim", stateHome() / "nvim", cacheHome() / "nvim"},
         true},
        {"Terraria",
         "Terraria",
         "xdg-open heroic://launch/legendary/Terraria",
         "StartupWMClass=Terraria\n",
         {dataHome() / "Terraria"},
         true},
        {"gimp-photo",
         "GIMP",
         "gimp " + (home() / "Pictures/a.png").string(),
         "StartupWMClass=gimp\n",
         {configHome() / "GIMP", configHome() / "gimp", cacheHome() / "gimp-photo"},
         false},
        {"portal", "Portal", "steam steam://rungameid/400", "", {dataHome() / "Portal", configHome() / "portal"}, true},
        {"okular-a",
         "Okular",
         "env FOO=1 okular ~/a.pdf",
         "",
         {dataHome() / "okular", configHome() / "okular-a"},
         false},
    };
    for (const Case& c : cases) {
        writeText(userEntries() / (std::string(c.id) + ".desktop"), desktopEntryText(c.name, c.exec, c.extra));
        for (const fs::path& folder : c.notItsData) {
            if (c.large)
                allocateFile(folder / "data.bin", 60'000'000);
            else
                writeFile(folder / "data", 20'000);
        }
    }
    const fs::path taskerSettings = configHome() / "tasker";
    writeFile(taskerSettings / "settings", 20'000);
    allocateFile(dataHome() / "Oldthing/blob", 60'000'000); // the control: no app's name

    const auto inv = scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = findApp(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(supportPaths(*app), std::set<std::string>{});
        EXPECT_EQ(app->bundlePath, (userEntries() / (std::string(c.id) + ".desktop")).string());
        for (const fs::path& folder : c.notItsData) {
            EXPECT_FALSE(offered(inv.leftovers, folder)) << folder;
            EXPECT_FALSE(offered(inv.unclaimed, folder)) << folder;
        }
    }
    const InstalledApp* own = findApp(inv, "tasker");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(supportPaths(*own), std::set<std::string>{taskerSettings.string()});
    EXPECT_TRUE(offered(inv.unclaimed, dataHome() / "Oldthing"));
}

// An interpreter or a runner that runs the app's own script lends the app
// nothing by its own name: Python's, Node's, Java's, Wine's, LÖVE's and
// uv's folders are none of the app's, while its own id still claims its
// settings.
TEST_F(AppClaimsTest, ARunnerLendsTheAppNothingByItsName)
{
    for (const char* program : {"python3", "node", "java", "wine", "love"})
        writeProgram(systemBin() / program);
    PathFirst path(systemBin());
    const fs::path localBin = home() / ".local/bin";
    writeProgram(localBin / "uv");
    PathFirst homeBin(localBin);
    const std::string h = home().string();
    struct Case {
        const char* id;
        std::string exec;
        fs::path script;
        const char* runner;
    };
    const Case cases[] = {
        {"tool", "python3 " + h + "/tool/main.py", home() / "tool/main.py", "python3"},
        {"chat", "node " + h + "/src/chat/app.js", home() / "src/chat/app.js", "node"},
        {"foo", "java -jar " + h + "/Apps/Foo/foo.jar", home() / "Apps/Foo/foo.jar", "java"},
        {"bar", "wine " + h + "/Games/Bar/bar.exe", home() / "Games/Bar/bar.exe", "wine"},
        {"mari0", "love " + h + "/Apps/Mari0/mari0.love", home() / "Apps/Mari0/mari0.love", "love"},
        {"report", "uv run ~/report/main.py", home() / "report/main.py", "uv"},
    };
    for (const Case& c : cases) {
        writeText(c.script, "x\n");
        writeText(userEntries() / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec));
        writeFile(configHome() / c.id / "settings", 20'000);
        for (const fs::path& base : {configHome(), dataHome(), cacheHome(), stateHome()})
            writeFile(base / c.runner / "data", 20'000);
    }
    const auto inv = scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = findApp(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(supportPaths(*app), std::set<std::string>{(configHome() / c.id).string()});
    }
}
