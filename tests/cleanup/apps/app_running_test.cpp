#include "cleanup/apps/app_inventory.h"
#include "platform/package_owner.h"
#include "platform/path_text.h"
#include "platform/running_processes.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::SavedEnvironment;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

class AppRunningTest : public TempHomeTest {
protected:
    void TearDown() override
    {
        platform::setProcRootForTesting("");
        TempHomeTest::TearDown();
    }

    AppInventory::Inventory scan()
    {
        auto where = platform::RegistryLocations::fromEnvironment();
        where.flatpakInstallations = {(dataHome() / "flatpak").string()};
        AppInventory engine(AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit", "Vestrami",
                            [](const std::string&) { return false; });
        return engine.scan({}).get();
    }

    static const InstalledApp* find(const AppInventory::Inventory& inv, const std::string& id)
    {
        for (const auto& a : inv.apps)
            if (a.bundleID == id)
                return &a;
        return nullptr;
    }
};

// True once the child has exec'd and its environment shows the variable.
bool environmentShows(pid_t pid, const std::string& needle)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return env.find(needle) != std::string::npos;
}

TEST_F(AppRunningTest, AProcessStartedWithAppImageMakesThatAppRunning)
{
    auto bundle = home() / "Apps/Tool-2.0.AppImage";
    writeFile(bundle, 20000);
    ::chmod(bundle.c_str(), 0755);
    writeText(dataHome() / "applications/tool.desktop", desktopEntryText("Tool", bundle.string()));
    auto idle = home() / "Apps/Idle.AppImage";
    writeFile(idle, 20000);
    ::chmod(idle.c_str(), 0755);
    writeText(dataHome() / "applications/idle.desktop", desktopEntryText("Idle", idle.string()));

    std::string variable = "APPIMAGE=" + bundle.string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
        char* envp[] = {variable.data(), nullptr};
        execve("/bin/sleep", argv, envp);
        _exit(127);
    }
    for (int i = 0; i < 200 && !environmentShows(child, variable); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bool started = environmentShows(child, variable);
    auto inv = scan();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(started);

    const InstalledApp* tool = find(inv, "tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->bundlePath, bundle.string());
    EXPECT_TRUE(tool->isRunning);
    EXPECT_EQ(tool->lastUsedText(), "in use now");
    ASSERT_NE(find(inv, "idle"), nullptr);
    EXPECT_FALSE(find(inv, "idle")->isRunning);
}

TEST_F(AppRunningTest, AFlatpakScopeInProcMakesThatFlatpakRunning)
{
    for (const char* id : {"org.acme.Paint", "org.acme.Idle"}) {
        fs::create_directories(dataHome() / "flatpak/app" / id / "current/active/files");
        writeText(dataHome() / "applications" / (std::string(id) + ".desktop"),
                  desktopEntryText(id, "true", "X-Flatpak=" + std::string(id) + "\n"));
    }
    auto proc = home() / "proc";
    auto pidDir = proc / "4242";
    fs::create_directories(pidDir / "root");
    fs::create_symlink("/app/bin/paint", pidDir / "exe");
    writeText(pidDir / "environ", "");
    writeText(pidDir / "cgroup",
              "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.acme.Paint-1234.scope\n");
    platform::setProcRootForTesting(proc.string());

    auto inv = scan();
    ASSERT_NE(find(inv, "org.acme.Paint"), nullptr);
    EXPECT_TRUE(find(inv, "org.acme.Paint")->isRunning);
    ASSERT_NE(find(inv, "org.acme.Idle"), nullptr);
    EXPECT_FALSE(find(inv, "org.acme.Idle")->isRunning);
}

// The running check reads an entry's program as the registry does: an app
// unpacked in ~/Apps runs when its program runs, whether its entry starts
// it by its path, through env with an option that takes a value, through
// a shell that changes folder first, through a link on the PATH, from the
// entry's working folder, through a wrapper of the user's or after a step.
// A script of the user's in ~/.local/bin, which stays on uninstall, runs
// when its interpreter runs it; an app such a script execs runs when the
// app's program does. The same forms with no process are not
// running.
TEST_F(AppRunningTest, AnAppRunsWhenItsProgramRunsHoweverItsEntryStartsIt)
{
    SavedEnvironment saved{"PATH"};
    setenv("PATH", ((home() / ".local/bin").string() + ":/usr/bin:/bin").c_str(), 1);
    fs::create_directories(home() / ".local/bin");
    // A wrapper that runs its arguments, and a step run first.
    writeText(home() / ".local/bin/gpu-run", "#!/bin/sh\nexec \"$@\"\n");
    writeText(home() / ".local/bin/vpn-up", "#!/bin/sh\nexit 0\n");
    ::chmod((home() / ".local/bin/gpu-run").c_str(), 0755);
    ::chmod((home() / ".local/bin/vpn-up").c_str(), 0755);
    struct Case {
        std::string id;
        std::string program; // ~/Apps/<program>/<program>, or ~/.local/bin/<program> for a script or a
                             // compiled program only handed to a wrapper
        std::string exec;
        std::string extra;
    };
    const std::string a = (home() / "Apps").string();
    std::vector<Case> cases;
    for (const std::string state : {"running", "idle"}) {
        auto add = [&](const std::string& form, auto exec, const std::string& extra = "") {
            const std::string program = "prog-" + form + "-" + state;
            cases.push_back({form + "-" + state, program, exec(a + "/" + program, program), extra});
        };
        using S = const std::string&;
        add("direct", [](S folder, S program) { return folder + "/" + program + " %U"; });
        add("env", [](S folder, S program) { return "env -u GTK_MODULES " + folder + "/" + program + " %U"; });
        add("shell", [](S folder, S program) { return "sh -c \"cd " + folder + " && exec ./" + program + "\""; });
        add("link", [](S, S program) { return program + " %U"; });
        add(
            "path", [](S, S program) { return "./" + program; }, "Path=" + a + "/prog-path-" + state + "\n");
        add("wrapper", [](S, S program) { return "gpu-run " + program + " %U"; });
        add("step", [](S folder, S program) { return "sh -c \"vpn-up && exec " + folder + "/" + program + "\""; });
        add("script", [](S, S program) { return program + " %U"; });
        // A script in ~/.local/bin that execs the app: the app runs as its
        // program does.
        add("launcher", [](S, S program) { return "start-" + program + " %U"; });
        // Kept, since an unknown wrapper may not run what it is handed.
        add("handed", [](S, S program) { return "gpu-run " + program + " %U"; });
    }
    auto proc = home() / "proc";
    int pid = 5000;
    for (const auto& c : cases) {
        const bool script = c.id.rfind("script-", 0) == 0;
        const bool handed = c.id.rfind("handed-", 0) == 0;
        const fs::path folder = script || handed ? home() / ".local/bin" : fs::path(a) / c.program;
        const fs::path program = folder / c.program;
        writeText(program, handed ? corvalinth::testing::elfContent(3000) : "#!/bin/sh\nexit 0\n");
        ::chmod(program.c_str(), 0755);
        if (!script && !handed)
            writeFile(folder / "resources/app.asar", 2000);
        if (c.id.rfind("link-", 0) == 0 || c.id.rfind("wrapper-", 0) == 0)
            fs::create_symlink(program, home() / ".local/bin" / c.program);
        if (c.id.rfind("launcher-", 0) == 0) {
            const fs::path start = home() / ".local/bin" / ("start-" + c.program);
            writeText(start, "#!/bin/sh\nexec " + program.string() + " \"$@\"\n");
            ::chmod(start.c_str(), 0755);
        }
        writeText(dataHome() / "applications" / (c.id + ".desktop"), desktopEntryText(c.id, c.exec, c.extra));
        if (c.id.ends_with("-running")) {
            auto pidDir = proc / std::to_string(pid++);
            fs::create_directories(pidDir);
            // A script runs as its interpreter, given the script.
            fs::create_symlink(script ? fs::canonical("/bin/sh") : program, pidDir / "exe");
            if (script)
                writeText(pidDir / "cmdline", std::string("/bin/sh\0", 8) + program.string() + std::string(1, '\0'));
            writeText(pidDir / "environ", "");
            writeText(pidDir / "cgroup", "");
        }
    }
    platform::setProcRootForTesting(proc.string());

    const auto inv = scan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = find(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->isRunning, c.id.ends_with("-running"));
    }
}

} // namespace

namespace {

class NestedEntryTest : public AppRunningTest {};

// An entry in a sub-folder of an applications folder has the desktop id of
// its relative path with "/" turned into "-" (Wine files its shortcuts as
// applications/wine/Programs/<App>/<name>.desktop). The app is known by
// that id: it wins over a file of the same id in a lower data folder, the
// installed-app question answers to it, and a process whose systemd scope
// names it makes that app running.
TEST_F(NestedEntryTest, AnEntryFoldersDeepIsKnownByItsJoinedDesktopId)
{
    const fs::path system = home() / "sys";
    setenv("XDG_DATA_DIRS", system.c_str(), 1);
    const std::string wineExec = "env WINEPREFIX=\"" + (home() / ".wine").string()
                                 + "\" wine C:\\\\\\\\ProgramData\\\\\\\\Microsoft\\\\\\\\Game.lnk";
    writeText(dataHome() / "applications/wine/Programs/Game/Game.desktop", desktopEntryText("Game", wineExec));
    writeText(dataHome() / "applications/wine/Programs/Tools/Editor/Level Editor.desktop",
              desktopEntryText("Level Editor", wineExec));
    // A lower folder's file of the same id is masked by the nested one.
    writeText(system / "applications/wine-Programs-Game-Game.desktop", desktopEntryText("Old Game", "true"));

    struct Case {
        const char* desktopID;
        fs::path file;
        const char* scope; // the unit of a running process; nullptr: not running
    } cases[] = {
        {"wine-Programs-Game-Game.desktop", dataHome() / "applications/wine/Programs/Game/Game.desktop",
         "app-gnome-wine\\x2dPrograms\\x2dGame\\x2dGame-4242.scope"},
        {"wine-Programs-Tools-Editor-Level Editor.desktop",
         dataHome() / "applications/wine/Programs/Tools/Editor/Level Editor.desktop", nullptr},
    };
    auto proc = home() / "proc";
    int pid = 4242;
    for (const auto& c : cases) {
        if (!c.scope)
            continue;
        auto pidDir = proc / std::to_string(pid++);
        fs::create_directories(pidDir / "root");
        fs::create_symlink("/usr/bin/wine-preloader", pidDir / "exe");
        writeText(pidDir / "environ", "");
        writeText(pidDir / "cgroup",
                  std::string("0::/user.slice/user-1000.slice/user@1000.service/app.slice/") + c.scope + "\n");
    }
    platform::setProcRootForTesting(proc.string());

    auto where = platform::RegistryLocations::fromEnvironment();
    auto inv = scan();
    EXPECT_EQ(inv.apps.size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktopID);
        const std::string bundleID = platform::stripDesktopSuffix(c.desktopID);
        const InstalledApp* app = find(inv, bundleID);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->desktopID, c.desktopID);
        EXPECT_EQ(app->desktopFile, c.file.string());
        EXPECT_EQ(app->isRunning, c.scope != nullptr);
        EXPECT_TRUE(platform::isApplicationInstalled(c.desktopID, where));
        EXPECT_TRUE(platform::isApplicationInstalled(bundleID, where));
        EXPECT_FALSE(platform::isApplicationInstalled(platform::baseName(c.file.string()), where));
    }
}

} // namespace

namespace {

class ScriptAppTest : public AppRunningTest {};

bool commandLineShows(pid_t pid, const std::string& needle)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return line.find(needle) != std::string::npos;
}

// A script the user keeps in the home, run by the system's interpreter
// (`/usr/bin/python3 ~/tool/main.py`), is the user's own app: the
// interpreter's package says nothing of it. It keeps its entry's name, is
// no system app, and its script is its program, so uninstalling considers
// the script (and the running check sees it) rather than the interpreter
// or the bare entry. A script two entries run is shared, one beside other
// files keeps its release folder, and a module is no file of the app's.
TEST_F(ScriptAppTest, AScriptRunByThePackagesInterpreterIsTheUsersOwnApp)
{
    const std::string python = "/usr/bin/python3";
    ASSERT_TRUE(fs::exists(python) && fs::exists("/var/lib/dpkg/info"))
        << "python3 from the system's packages is missing";
    ASSERT_FALSE(platform::PackageOwners().owners({fs::canonical(python).string()}).empty())
        << "no package owns " << python;

    const fs::path tool = home() / "tool/main.py";
    writeText(tool, "import time\ntime.sleep(60)\n");
    // A script beside other files: an unpacked release, whose folder stays.
    const fs::path release = home() / "Apps/planner/planner.py";
    writeText(release, "print('plan')\n");
    writeText(home() / "Apps/planner/README", "the release's own files\n");
    const fs::path shared = home() / "scripts/sync.py";
    writeText(shared, "print('sync')\n");
    const fs::path apps = dataHome() / "applications";
    writeText(apps / "tool.desktop", desktopEntryText("Tool", python + " " + tool.string()));
    writeText(apps / "sync.desktop", desktopEntryText("Sync", python + " " + shared.string()));
    writeText(apps / "sync-verbose.desktop", desktopEntryText("Sync (verbose)", python + " -X dev " + shared.string()));
    writeText(apps / "serve.desktop", desktopEntryText("Serve", python + " -m http.server"));
    writeText(apps / "planner.desktop", desktopEntryText("Planner", python + " " + release.string()));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(python.c_str(), "python3", tool.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500 && !commandLineShows(child, tool.string()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool started = commandLineShows(child, tool.string());
    auto inv = scan();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(started);

    struct Case {
        const char* id;
        const char* name;
        std::string bundle;      // what uninstalling considers
        const char* keptBecause; // "" : nothing kept
        std::string keptProgram;
    };
    const Case cases[] = {
        {"tool", "Tool", fs::canonical(tool).string(), "", ""},
        {"sync", "Sync", (apps / "sync.desktop").string(), "shared", fs::canonical(shared).string()},
        {"sync-verbose", "Sync (verbose)", (apps / "sync-verbose.desktop").string(), "shared",
         fs::canonical(shared).string()},
        {"serve", "Serve", (apps / "serve.desktop").string(), "", ""},
        {"planner", "Planner", (apps / "planner.desktop").string(), "folder",
         fs::canonical(home() / "Apps/planner").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = find(inv, c.id);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->name, c.name);
        EXPECT_EQ(app->source, "user");
        EXPECT_EQ(app->package, "");
        EXPECT_FALSE(app->isSystemApp);
        EXPECT_TRUE(app->canBeRemoved());
        EXPECT_EQ(app->bundlePath, c.bundle);
        EXPECT_EQ(app->keptBecause, c.keptBecause);
        EXPECT_EQ(app->keptProgram, c.keptProgram);
    }
    ASSERT_NE(find(inv, "tool"), nullptr);
    EXPECT_TRUE(find(inv, "tool")->isRunning);
    EXPECT_FALSE(find(inv, "serve")->isRunning);
}

} // namespace
