// What an entry's command starts: the forms entries reach a program by,
// each read to the same program file, folder and arguments, and the forms
// the reading must give up on rather than guess.
#include "platform/desktop_entry.h"
#include "platform/entry_launch.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::SavedEnvironment;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeProgram;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

class EntryLaunchTest : public TempHomeTest {};

TEST_F(EntryLaunchTest, EveryFormLeadsToTheProgramItStarts)
{
    SavedEnvironment saved{"PATH"};
    const std::string H = home().string();
    const std::string A = H + "/Apps/ed";
    const std::string E = A + "/ed";
    writeProgram(E);
    writeText(A + "/start.sh", "exec ./ed\n");
    fs::create_directories(home() / ".local/bin");
    fs::create_symlink(E, home() / ".local/bin/ed-link");
    fs::create_directories(home() / "Apps/other");
    // Stand-ins for wrappers that a machine may or may not have.
    const std::string W = H + "/.local/bin/";
    // An app whose folder's name is not UTF-8.
    const std::string O = H + "/Apps/caf\xe9/caf\xe9";
    writeProgram(O);
    for (const char* wrapper : {"gamescope", "systemd-run", "uwsm", "taskset", "vglrun"})
        writeProgram(W + wrapper);
    setenv("PATH", (H + "/.local/bin:/usr/bin:/bin").c_str(), 1);

    struct Case {
        std::string exec;
        std::string path = {}; // Path=
        std::string tryExec = {};
        std::string named = {};
        std::string real = {}; // "" : no program file
        std::string folder = {};
        bool env = false;
        bool shell = false;
        bool unread = false;
        std::optional<std::vector<std::string>> arguments = {};
        std::string script = {};
        std::optional<std::vector<std::string>> argumentPrograms = {};
    };
    using Args = std::vector<std::string>;
    const Case cases[] = {
        // By its path, by a link on the PATH, from the working folder.
        {.exec = E + " --flag %U", .named = E, .real = E, .arguments = Args{"--flag"}},
        {.exec = "ed-link %U", .named = "ed-link", .real = E, .arguments = Args{}},
        {.exec = "./ed", .path = A + "/", .named = "./ed", .real = E, .folder = A},
        {.exec = "../ed/ed --x",
         .path = H + "/Apps/other",
         .named = "../ed/ed",
         .real = E,
         .folder = H + "/Apps/other",
         .arguments = Args{"--x"}},
        // env: assignments, options with and without values, -C, -S.
        {.exec = "env A=1 B=\"two words\" " + E + " %F", .named = E, .real = E, .env = true, .arguments = Args{}},
        {.exec = "env -u DISPLAY -i " + E, .named = E, .real = E, .env = true},
        {.exec = "env -iu DISPLAY " + E, .named = E, .real = E, .env = true},
        {.exec = "env -uDISPLAY " + E, .named = E, .real = E, .env = true},
        {.exec = "env --unset=A --unset B -0 -- " + E + " x",
         .named = E,
         .real = E,
         .env = true,
         .arguments = Args{"x"}},
        {.exec = "env -C " + A + " ./ed", .named = "./ed", .real = E, .folder = A, .env = true},
        {.exec = "env --chdir=" + A + " ./ed", .named = "./ed", .real = E, .folder = A, .env = true},
        {.exec = "env -S 'A=1 " + E + " --x' y", .named = E, .real = E, .env = true, .arguments = Args{"--x", "y"}},
        {.exec = "env -vS\"-u X " + E + "\"", .named = E, .real = E, .env = true},
        // Shells: cd, exec and its options, assignments, $HOME, ~, $0,
        // redirections, preparations, and env inside.
        {.exec = "sh -c \"cd " + A + " && exec ./ed --y\"",
         .named = "./ed",
         .real = E,
         .folder = A,
         .shell = true,
         .arguments = Args{"--y"}},
        {.exec = "bash -lc 'cd ~/Apps/ed; ./ed'", .named = "./ed", .real = E, .folder = A, .shell = true},
        {.exec = "dash -ec 'A=1 exec -a Name ./ed'", .path = A, .named = "./ed", .real = E, .folder = A, .shell = true},
        {.exec = "sh -c 'exec \"$0\" \"$@\"' " + E + " %U", .named = E, .real = E, .shell = true, .arguments = Args{}},
        {.exec = "sh -c 'cd \"$HOME/Apps/ed\" && ./ed > /dev/null 2>&1 &'",
         .named = "./ed",
         .real = E,
         .folder = A,
         .shell = true,
         .arguments = Args{}},
        {.exec = "sh -c 'sleep 2; mkdir -p ~/.cache/ed && nohup " + E + " --z'",
         .named = E,
         .real = E,
         .shell = true,
         .arguments = Args{"--z"}},
        {.exec = "env GDK_BACKEND=x11 sh -c 'env -C " + A + " ./ed'",
         .named = "./ed",
         .real = E,
         .folder = A,
         .env = true,
         .shell = true},
        {.exec = "sh -c \"cd ../ed && exec ./ed\"",
         .path = H + "/Apps/other",
         .named = "./ed",
         .real = E,
         .folder = A,
         .shell = true},
        {.exec = "busybox sh -c 'exec " + E + "'", .named = E, .real = E, .shell = true},
        {.exec = "sh -c 'LANG=$LC_ALL exec >/tmp/log 2>&1; exec ./ed'",
         .path = A,
         .named = "./ed",
         .real = E,
         .folder = A,
         .shell = true,
         .arguments = Args{}},
        {.exec = "nice -n 5 setsid -f " + E, .named = E, .real = E},
        // Wrappers that change how a program runs, not which: a GPU, a
        // scheduling class, a sandbox, a unit of the service manager.
        {.exec = "prime-run " + E + " --x %U", .named = E, .real = E, .arguments = Args{"--x"}},
        {.exec = "gamemoderun mangohud --dlsym " + E, .named = E, .real = E},
        {.exec = "ionice -c3 nice -10 taskset -c 0-3 chrt -i 0 " + E, .named = E, .real = E},
        {.exec = "timeout -s TERM --kill-after 5 8h stdbuf -oL -e 0 " + E, .named = E, .real = E},
        {.exec = "systemd-run --user --scope -p MemoryMax=2G --unit app-ed -E A=1 --nice=5 " + E + " y",
         .named = E,
         .real = E,
         .arguments = Args{"y"}},
        {.exec = "systemd-run --user --working-directory " + A + " ./ed", .named = "./ed", .real = E, .folder = A},
        {.exec = "firejail --private --profile=ed --net=none " + E, .named = E, .real = E},
        {.exec = "flatpak-spawn --host --directory=" + A + " ./ed", .named = "./ed", .real = E, .folder = A},
        {.exec = "uwsm app -s b -- ed-link %U", .named = "ed-link", .real = E, .arguments = Args{}},
        {.exec = "app2unit -t scope " + E, .named = E, .real = E},
        {.exec = "gamescope -W 1920 -H 1080 -f -- " + E, .named = E, .real = E},
        {.exec = "dbus-run-session -- torsocks -a 127.0.0.1 proxychains4 -f p.conf " + E, .named = E, .real = E},
        {.exec = "env DRI_PRIME=1 sh -c 'cd ~/Apps/ed && exec prime-run ./ed'",
         .named = "./ed",
         .real = E,
         .folder = A,
         .env = true,
         .shell = true},
        // A wrapper whose command can't be read stays the program: no
        // command, a form that runs none, one it doesn't know.
        {.exec = "gamescope -f " + E, .named = "gamescope", .real = W + "gamescope", .unread = true},
        {.exec = "systemd-run --user --shell", .named = "systemd-run", .real = W + "systemd-run", .unread = true},
        {.exec = "uwsm start hyprland.desktop", .named = "uwsm", .real = W + "uwsm", .unread = true},
        {.exec = "taskset -p 0x3 1234", .named = "taskset", .real = W + "taskset", .unread = true},
        {.exec = "systemd-run --user --scope -p", .tryExec = E, .named = E, .real = E},
        // A wrapper this reading doesn't know stays the program; the
        // programs it is handed are known as such: by path (from the
        // working folder too) or by name on the PATH, links resolved.
        // Options, URLs, folders and files that are no programs are not.
        {.exec = "vglrun -d :0 " + E + " %U",
         .named = "vglrun",
         .real = W + "vglrun",
         .arguments = Args{"-d", ":0", E},
         .argumentPrograms = Args{E}},
        {.exec = "vglrun ed-link --x",
         .named = "vglrun",
         .real = W + "vglrun",
         .argumentPrograms = Args{W + "ed-link", E}},
        {.exec = "vglrun ./ed",
         .path = A,
         .named = "vglrun",
         .real = W + "vglrun",
         .folder = A,
         .argumentPrograms = Args{E}},
        {.exec = "prime-run '" + O + "' %U", .named = O, .real = O, .arguments = Args{}},
        {.exec = "vglrun '" + O + "'", .named = "vglrun", .real = W + "vglrun", .argumentPrograms = Args{O}},
        {.exec = "vglrun https://example.org " + A + " " + A + "/start.sh --opt=" + E,
         .named = "vglrun",
         .real = W + "vglrun",
         .argumentPrograms = Args{}},
        // An interpreter is given a script, from the working folder too.
        {.exec = "sh start.sh",
         .path = A,
         .named = "sh",
         .real = fs::canonical("/bin/sh").string(),
         .folder = A,
         .script = A + "/start.sh"},
        // What cannot be followed: the shell stays the program, TryExec
        // stands in when given, a folder that is gone finds nothing.
        {.exec = "sh -c 'if [ -x " + E + " ]; then " + E + "; fi'",
         .named = "sh",
         .real = fs::canonical("/bin/sh").string(),
         .unread = true},
        {.exec = "sh -c \"$(cat ~/.command)\"",
         .named = "sh",
         .real = fs::canonical("/bin/sh").string(),
         .unread = true},
        {.exec = "sh -c '$EDITOR notes.txt'", .named = "sh", .real = fs::canonical("/bin/sh").string(), .unread = true},
        {.exec = "sh -c 'while true; do " + E + "; done'", .tryExec = E, .named = E, .real = E},
        {.exec = "sh -c 'cd /nonexistent-folder && exec ./ed'",
         .named = "./ed",
         .folder = "/nonexistent-folder",
         .shell = true},
        {.exec = "./ed", .named = "./ed"}, // no working folder: nowhere to look
        {.exec = "env -u", .env = false},
        {.exec = "env env env env env env env env env env " + E,
         .named = "env",
         .real = fs::canonical("/usr/bin/env").string(),
         .env = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        platform::DesktopEntry entry;
        entry.exec = c.exec;
        entry.tryExec = c.tryExec;
        if (!c.path.empty())
            entry.keys["Path"] = c.path;
        const auto launch = platform::readEntryLaunch(entry, H);
        EXPECT_EQ(launch.named, c.named);
        EXPECT_EQ(launch.real, c.real);
        EXPECT_EQ(launch.found.empty(), c.real.empty());
        EXPECT_EQ(launch.workingFolder, c.folder);
        EXPECT_EQ(launch.throughEnv, c.env);
        EXPECT_EQ(launch.throughShell, c.shell);
        EXPECT_EQ(launch.unread, c.unread);
        if (c.arguments) {
            EXPECT_EQ(launch.arguments, *c.arguments);
        }
        EXPECT_EQ(launch.script, c.script);
        if (c.argumentPrograms) {
            EXPECT_EQ(launch.argumentPrograms, *c.argumentPrograms);
        }
    }
}

} // namespace
