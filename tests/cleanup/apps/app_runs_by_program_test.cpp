#include "cleanup/apps/app_inventory.h"
#include "cleanup/apps/app_running.h"
#include "tests/support/fixture_registry.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/started_program.h"
#include "tests/support/test_home.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::elfContent;
using corvalinth::testing::StartedProgram;
using corvalinth::testing::TempFolder;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

std::string commandLineOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Waits until /proc shows the process running `program` (links resolved)
// with `inCommand` in its command line.
bool showsRunning(pid_t pid, const fs::path& program, const std::string& inCommand = "")
{
    const fs::path expected = fs::canonical(program);
    for (int i = 0; i < 1000; ++i) {
        std::error_code ec;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == expected
            && commandLineOf(pid).find(inCommand) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class AppRunsByProgramTest : public TempHomeTest {};

void copyProgram(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

// An app runs when its own program runs, never because a process bears its
// name. Real processes run here: /usr/bin/dash and /usr/bin/sleep
// themselves, a copy of sleep named dash, a shell script named like an app,
// and a program started through a link named like another one (its
// process name is the link's). None of them is the program of the entries
// named after them, so none of those apps runs. The apps whose own program
// runs do: a compiled program of the user's, an AppImage (known by the
// variable its runtime sets), a script of the user's that its interpreter
// runs, and a program outside the home folder that an entry of the user's
// starts by its path. The scan and the check before a move give one answer.
TEST_F(AppRunsByProgramTest, AnAppRunsOnlyWhenItsOwnProgramRuns)
{
    const std::string dash = "/usr/bin/dash";
    const std::string sleep = fs::canonical("/bin/sleep").string();
    ASSERT_TRUE(fs::exists(dash)) << "Debian's dash is missing";
    const TempFolder elsewhere;
    const fs::path apps = dataHome() / "applications";

    // Programs that run, none of them the program of the entry of its name.
    copyProgram(sleep, elsewhere.path() / "bin/dash");
    copyProgram(sleep, elsewhere.path() / "bin/sleeper");
    fs::create_symlink(elsewhere.path() / "bin/sleeper", elsewhere.path() / "bin/notes");
    const fs::path tidy = home() / "scripts/tidy";
    writeText(tidy, "#!/bin/sh\nread line\n");
    fs::permissions(tidy, fs::perms::owner_all);
    // The apps' own programs.
    copyProgram(sleep, home() / "bin/clock");
    const fs::path backup = home() / "tools/backup.sh";
    writeText(backup, "#!/bin/sh\nread line\n");
    fs::permissions(backup, fs::perms::owner_all);
    copyProgram(sleep, elsewhere.path() / "opt/gauge/gauge");

    auto appImage = [&](const std::string& name) {
        const fs::path file = home() / "Apps" / (name + ".AppImage");
        writeText(file, elfContent(40'000));
        fs::permissions(file, fs::perms::owner_all);
        return file.string();
    };
    struct Case {
        const char* id;
        std::string exec;
        bool running;
    };
    const Case cases[] = {
        {"dash", appImage("Dash"), false},   // /usr/bin/dash and a copy of sleep named dash run
        {"sleep", appImage("Sleep"), false}, // /usr/bin/sleep runs
        {"tidy", appImage("Tidy"), false},   // the shell runs a script named tidy
        {"notes", appImage("Notes"), false}, // a process named notes runs another program
        {"clock-app", (home() / "bin/clock").string(), true},
        {"viewer-app", appImage("Viewer"), true},
        {"backup-app", backup.string(), true},
        {"gauge-app", (elsewhere.path() / "opt/gauge/gauge").string(), true},
    };
    for (const Case& c : cases)
        writeText(apps / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec + " %U"));

    // The shell waits on its input, which nothing writes.
    StartedProgram shell({dash, "-c", "read line"});
    StartedProgram plainSleep({sleep, "60"});
    StartedProgram namedDash({(elsewhere.path() / "bin/dash").string(), "60"});
    StartedProgram script({tidy.string()});
    StartedProgram linked({(elsewhere.path() / "bin/notes").string(), "60"});
    StartedProgram clock({(home() / "bin/clock").string(), "60"});
    StartedProgram viewer({sleep, "60"}, {"APPIMAGE=" + (home() / "Apps/Viewer.AppImage").string()});
    StartedProgram backupRun({backup.string()});
    StartedProgram gauge({(elsewhere.path() / "opt/gauge/gauge").string(), "60"});
    ASSERT_TRUE(showsRunning(shell.pid(), dash));
    ASSERT_TRUE(showsRunning(plainSleep.pid(), sleep));
    ASSERT_TRUE(showsRunning(namedDash.pid(), elsewhere.path() / "bin/dash"));
    ASSERT_TRUE(showsRunning(script.pid(), "/bin/sh", tidy.string()));
    ASSERT_TRUE(showsRunning(linked.pid(), elsewhere.path() / "bin/sleeper"));
    ASSERT_TRUE(showsRunning(clock.pid(), home() / "bin/clock"));
    ASSERT_TRUE(showsRunning(viewer.pid(), sleep));
    ASSERT_TRUE(showsRunning(backupRun.pid(), "/bin/sh", backup.string()));
    ASSERT_TRUE(showsRunning(gauge.pid(), elsewhere.path() / "opt/gauge/gauge"));

    AppInventory engine(AppInventory::Locations::fromEnvironment(), corvalinth::testing::fixtureRegistry(home()),
                        "com.vestrami.orbit", "Vestrami", [](const std::string&) { return false; });
    const auto inv = engine.scan({}).get();
    const auto running = OwnerCheck::runningApps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const InstalledApp* app = nullptr;
        for (const auto& a : inv.apps)
            if (a.bundleID == c.id)
                app = &a;
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->canBeRemoved());
        EXPECT_EQ(app->isRunning, c.running);
        EXPECT_EQ(isAppRunning(*app, running), c.running);
    }
}

} // namespace
