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
#include <set>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::SavedEnvironment;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeProgram;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;
using Paths = std::set<std::string>;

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
    for (const char* wrapper : {"gamescope", "systemd-run", "uwsm", "taskset", "vglrun", "gimp", "java"})
        writeProgram(W + wrapper);
    writeText(A + "/ed.jar", "PK");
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
        std::optional<std::vector<std::string>> passedPrograms = {};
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
        // A shell's "$@" is the arguments it is given after its $0, each
        // word whole; "$*" is them joined into one.
        {.exec = "sh -c 'exec ~/Apps/ed/ed --x \"$@\"' sh --y \"two words\" %U",
         .named = E,
         .real = E,
         .shell = true,
         .arguments = Args{"--x", "--y", "two words"}},
        {.exec = "sh -c 'exec \"$0\" $@' " + E + " --y",
         .named = E,
         .real = E,
         .shell = true,
         .arguments = Args{"--y"}},
        {.exec = "sh -c 'exec ~/Apps/ed/ed \"$*\"' sh a b",
         .named = E,
         .real = E,
         .shell = true,
         .arguments = Args{"a b"}},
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
        // A wrapper this reading doesn't know is passed when it is handed a
        // program: by path (from the working folder too) or by name on the
        // PATH, links resolved. Options, URLs, folders and files that are no
        // programs are none, and it then stays the program.
        {.exec = "vglrun -d :0 " + E + " %U",
         .named = E,
         .real = E,
         .arguments = Args{},
         .passedPrograms = Args{W + "vglrun"}},
        {.exec = "vglrun ed-link --x",
         .named = "ed-link",
         .real = E,
         .arguments = Args{"--x"},
         .passedPrograms = Args{W + "vglrun"}},
        {.exec = "vglrun ./ed",
         .path = A,
         .named = "./ed",
         .real = E,
         .folder = A,
         .passedPrograms = Args{W + "vglrun"}},
        {.exec = "prime-run '" + O + "' %U", .named = O, .real = O, .arguments = Args{}},
        {.exec = "vglrun '" + O + "'", .named = O, .real = O, .passedPrograms = Args{W + "vglrun"}},
        {.exec = "vglrun https://example.org " + A + " " + A + "/start.sh --opt=" + E,
         .named = "vglrun",
         .real = W + "vglrun",
         .passedPrograms = Args{}},
        // A program named alone is the app's; a runner keeps the file it
        // runs as its script.
        {.exec = "gimp %U", .named = "gimp", .real = W + "gimp", .arguments = Args{}},
        {.exec = "java -jar " + A + "/ed.jar", .named = "java", .real = W + "java", .script = A + "/ed.jar"},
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
        if (c.passedPrograms) {
            EXPECT_EQ(launch.passedPrograms, *c.passedPrograms);
        }
    }
}

// The program is what the command finally runs. Wrappers the command passes
// (env, a shell, a known wrapper, and one of the user's own that is handed
// a program among its first arguments) and the commands a shell runs before
// the program, beside it or after it are kept as passed programs and steps,
// never as the program. Where the text can't say which command is the
// program, the reading gives up rather than guess.
TEST_F(EntryLaunchTest, TheProgramIsWhatTheCommandFinallyRuns)
{
    SavedEnvironment saved{"PATH"};
    const std::string H = home().string();
    // Foo, unpacked, with a link on the PATH; Bar, unpacked, with a step of
    // its own beside it.
    const std::string F = H + "/Apps/Foo/foo";
    const std::string B = H + "/Apps/Bar/bar";
    writeProgram(F);
    writeProgram(B);
    writeProgram(H + "/Apps/Bar/setup.sh");
    fs::create_directories(home() / ".local/bin");
    fs::create_symlink(F, home() / ".local/bin/foo");
    // The user's own wrappers (`exec "$@"`), one named by a link, and a step.
    const std::string G = H + "/.local/bin/gpu-run";
    const std::string M = H + "/bin/mywrap";
    const std::string V = H + "/bin/vpn-up";
    for (const std::string& program : {G, M, V})
        writeText(program, "#!/bin/sh\nexec \"$@\"\n");
    for (const std::string& program : {G, M, V})
        fs::permissions(program, fs::perms::owner_all);
    fs::create_symlink(G, home() / "bin/gpu-link");
    // An interpreter and a store's launcher, which hand on no program.
    writeProgram(H + "/bin/python3");
    writeProgram(H + "/bin/flatpak");
    // Wrappers that run a command in a container, and a program whose name
    // is also a container's.
    const std::string D = H + "/bin/distrobox-enter";
    const std::string T = H + "/bin/toolbox";
    for (const std::string& program : {D, T, H + "/bin/arch"})
        writeProgram(program);
    // A step kept in a tool's own folder, linked on the PATH.
    const std::string S = H + "/tools/x/bin/setup";
    writeProgram(S);
    fs::create_symlink(S, home() / ".local/bin/setup");
    setenv("PATH", (H + "/.local/bin:" + H + "/bin:/usr/bin:/bin").c_str(), 1);
    // The shell and env as the PATH finds them, and as they really are.
    const std::string sh = platform::findProgram("sh");
    const std::string env = platform::findProgram("env");
    const Paths shell = {sh, fs::canonical(sh).string()};
    const Paths envs = {env, fs::canonical(env).string()};
    auto plus = [](Paths a, const Paths& b) {
        a.insert(b.begin(), b.end());
        return a;
    };

    struct Case {
        std::string exec;
        std::string path = {}; // Path=
        std::string named = {};
        std::string real = {}; // "" : no program file
        std::string folder = {};
        bool shell = false;
        bool unread = false;
        std::optional<std::vector<std::string>> arguments = {};
        Paths passed = {}; // among the passed programs
        Paths steps = {};  // among the steps
        // Taken from an unknown wrapper's arguments: a guess.
        bool guessed = false;
        Paths neither = {}; // neither passed nor a step
    };
    using Args = std::vector<std::string>;
    const Case cases[] = {
        // A wrapper of the user's own hands its program on: by a link's name,
        // after options and values, through env, to env, to another wrapper,
        // named by a link itself, to a shell, and relative to Path=.
        {.exec = "gpu-run foo %U", .named = "foo", .real = F, .arguments = Args{}, .passed = {G}, .guessed = true},
        {.exec = "gpu-run --gpu 1 -v --profile fast foo --x",
         .named = "foo",
         .real = F,
         .arguments = Args{"--x"},
         .passed = {G},
         .guessed = true},
        {.exec = "env GPU=1 gpu-run " + F, .named = F, .real = F, .passed = plus(envs, {G}), .guessed = true},
        {.exec = "gpu-run env X=1 foo", .named = "foo", .real = F, .passed = plus(envs, {G}), .guessed = true},
        {.exec = "gpu-run mywrap -n 2 foo", .named = "foo", .real = F, .passed = {G, M}, .guessed = true},
        {.exec = "gpu-link foo", .named = "foo", .real = F, .passed = {H + "/bin/gpu-link", G}, .guessed = true},
        {.exec = "mywrap sh -c \"cd ~/Apps/Bar && exec ./bar\"",
         .named = "./bar",
         .real = B,
         .folder = H + "/Apps/Bar",
         .shell = true,
         .passed = plus(shell, {M}),
         .guessed = true},
        {.exec = "gpu-run ./foo",
         .path = H + "/Apps/Foo",
         .named = "./foo",
         .real = F,
         .folder = H + "/Apps/Foo",
         .passed = {G},
         .guessed = true},
        // A shell's program is the command it execs, else its last one; the
        // steps before it are steps, wherever they are found.
        {.exec = "sh -c \"~/bin/vpn-up && exec ~/Apps/Bar/bar\"",
         .named = B,
         .real = B,
         .shell = true,
         .passed = shell,
         .steps = {V}},
        {.exec = "sh -c \"vpn-up; ~/Apps/Bar/bar --x\"",
         .named = B,
         .real = B,
         .shell = true,
         .arguments = Args{"--x"},
         .steps = {V}},
        {.exec = "bash -lc 'vpn-up && mkdir -p ~/.cache/bar && exec ~/Apps/Bar/bar'",
         .named = B,
         .real = B,
         .shell = true,
         .steps = {V}},
        {.exec = "sh -c './setup.sh; exec ./bar'",
         .path = H + "/Apps/Bar",
         .named = "./bar",
         .real = B,
         .folder = H + "/Apps/Bar",
         .shell = true,
         .steps = {H + "/Apps/Bar/setup.sh"}},
        {.exec = "sh -c 'exec ~/Apps/Bar/bar; vpn-up'", .named = B, .real = B, .shell = true, .steps = {V}},
        {.exec = "sh -c '~/Apps/Bar/bar; sleep 1'", .named = B, .real = B, .shell = true},
        // A pipeline's program is its first command, the rest read its
        // output; a command after || only runs when the program fails.
        {.exec = "sh -c '~/Apps/Bar/bar --x 2>&1 | mywrap -t bar'",
         .named = B,
         .real = B,
         .shell = true,
         .arguments = Args{"--x"},
         .steps = {M}},
        {.exec = "sh -c '~/Apps/Bar/bar || vpn-up'", .named = B, .real = B, .shell = true, .steps = {V}},
        {.exec = "sh -c 'vpn-up || mywrap && exec ~/Apps/Bar/bar'",
         .named = B,
         .real = B,
         .shell = true,
         .steps = {V, M}},
        // A fallback belongs to its own list: it ends at ";", at a newline
        // and at "&", and the command after it may be the program.
        {.exec = "sh -c 'vpn-up || true; ~/Apps/Bar/bar'", .named = B, .real = B, .shell = true, .steps = {V}},
        {.exec = "sh -c 'vpn-up || true\n~/Apps/Bar/bar --x'",
         .named = B,
         .real = B,
         .shell = true,
         .arguments = Args{"--x"},
         .steps = {V}},
        {.exec = "sh -c 'vpn-up || true & exec ~/Apps/Bar/bar'", .named = B, .real = B, .shell = true, .steps = {V}},
        // A step reached through a link is known as the link and as the
        // file it leads to.
        {.exec = "sh -c 'setup && exec ~/Apps/Bar/bar'",
         .named = B,
         .real = B,
         .shell = true,
         .steps = {H + "/.local/bin/setup", S}},
        // A helper started in the background, then the program; a step that
        // runs through a wrapper of its own is read through it.
        {.exec = "sh -c 'vpn-up & exec ~/Apps/Bar/bar'", .named = B, .real = B, .shell = true, .steps = {V}},
        {.exec = "sh -c 'nohup vpn-up >/dev/null & exec ~/Apps/Bar/bar'",
         .named = B,
         .real = B,
         .shell = true,
         .steps = {V}},
        {.exec = "sh -c '~/Apps/Bar/bar &'", .named = B, .real = B, .shell = true},
        // Two programs side by side, neither exec'd: which is the app's is
        // not for the reading to guess.
        {.exec = "sh -c 'vpn-up & ~/Apps/Bar/bar'", .named = "sh", .real = fs::canonical(sh).string(), .unread = true},
        // A program handed no program stays the program. An interpreter
        // runs the script, module or command it is given, and a store's
        // launcher an app by its id, whatever else they name.
        {.exec = "mywrap --config " + H + "/Apps/Foo", .named = "mywrap", .real = M},
        {.exec = "python3 -m foo", .named = "python3", .real = H + "/bin/python3", .arguments = Args{"-m", "foo"}},
        {.exec = "python3 " + F + " --x", .named = "python3", .real = H + "/bin/python3"},
        {.exec = "flatpak run foo", .named = "flatpak", .real = H + "/bin/flatpak"},
        // An option's value is no program, though it may name one on the
        // PATH by chance: a container, a user, a process. After "--" the
        // next word is the command, and nothing before it is.
        {.exec = "distrobox-enter -n arch -- foo %U",
         .named = "foo",
         .real = F,
         .passed = {D},
         .guessed = true,
         .neither = {H + "/bin/arch"}},
        {.exec = "distrobox-enter --name arch -- foo",
         .named = "foo",
         .real = F,
         .passed = {D},
         .guessed = true,
         .neither = {H + "/bin/arch"}},
        {.exec = "distrobox-enter arch -- foo",
         .named = "foo",
         .real = F,
         .passed = {D},
         .guessed = true,
         .neither = {H + "/bin/arch"}},
        {.exec = "distrobox-enter -n arch -- boxed-gimp %U", .named = "distrobox-enter", .real = D},
        {.exec = "toolbox run -c arch foo",
         .named = "foo",
         .real = F,
         .passed = {T},
         .guessed = true,
         .neither = {H + "/bin/arch"}},
        {.exec = "toolbox run --container arch foo --x",
         .named = "foo",
         .real = F,
         .arguments = Args{"--x"},
         .passed = {T},
         .guessed = true,
         .neither = {H + "/bin/arch"}},
        {.exec = "mywrap --user sh foo", .named = "foo", .real = F, .passed = {M}, .guessed = true, .neither = shell},
        {.exec = "mywrap -p ls", .named = "mywrap", .real = M},
        {.exec = "mywrap -n arch", .named = "mywrap", .real = M},
        // A path to a program after an option is still the one it runs
        // (`-e ~/Apps/Foo/foo`), and a "--" with nothing after it is the
        // program's own, before its field codes.
        {.exec = "mywrap -e " + F, .named = F, .real = F, .passed = {M}, .guessed = true},
        {.exec = "gpu-run foo -- %U", .named = "foo", .real = F, .arguments = Args{"--"}, .guessed = true},
        // The wrappers this reading knows honour "--" too.
        {.exec = "flatpak-spawn --host -- foo %U", .named = "foo", .real = F},
        {.exec = "firejail --profile=x -- foo", .named = "foo", .real = F},
        {.exec = "nice -n 5 -- " + F, .named = F, .real = F},
        {.exec = "timeout -- 5 foo", .named = "foo", .real = F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        platform::DesktopEntry entry;
        entry.exec = c.exec;
        if (!c.path.empty())
            entry.keys["Path"] = c.path;
        const auto launch = platform::readEntryLaunch(entry, H);
        EXPECT_EQ(launch.named, c.named);
        EXPECT_EQ(launch.real, c.real);
        EXPECT_EQ(launch.workingFolder, c.folder);
        EXPECT_EQ(launch.throughShell, c.shell);
        EXPECT_EQ(launch.unread, c.unread);
        EXPECT_EQ(launch.throughUnknownWrapper, c.guessed);
        if (c.arguments) {
            EXPECT_EQ(launch.arguments, *c.arguments);
        }
        const Paths passed(launch.passedPrograms.begin(), launch.passedPrograms.end());
        const Paths steps(launch.stepPrograms.begin(), launch.stepPrograms.end());
        for (const auto& program : c.passed)
            EXPECT_TRUE(passed.count(program)) << program;
        for (const auto& program : c.steps)
            EXPECT_TRUE(steps.count(program)) << program;
        for (const auto& program : c.neither)
            EXPECT_FALSE(passed.count(program) || steps.count(program)) << program;
        // The program is never one of them.
        for (const auto& program : {launch.found, launch.real}) {
            EXPECT_FALSE(!program.empty() && passed.count(program)) << program;
            EXPECT_FALSE(!program.empty() && steps.count(program)) << program;
        }
    }
}

// A small shell script the command finally runs (by name on the PATH, by a
// link, from the working folder, or handed to a shell) is read as that
// shell's -c command would be, with $0 the script and "$@" the arguments
// the entry gives it: the program it execs, or runs last, is the app's
// program, and the script is passed on the way like a wrapper. A script the
// reading can't follow, or that is no small shell script, stays the
// program, as does a script that only leads to another script.
TEST_F(EntryLaunchTest, AShellScriptTheCommandRunsIsReadAsItsCommand)
{
    SavedEnvironment saved{"PATH"};
    const std::string H = home().string();
    const std::string bin = H + "/.local/bin/";
    const std::string code = H + "/Apps/VSCode-linux-x64/code";
    const std::string tool = H + "/Apps/Tool/tool";
    const std::string vpn = H + "/bin/vpn-up";
    for (const std::string& program : {code, tool, vpn})
        writeProgram(program);
    const std::string notes = H + "/notes.txt";
    writeText(notes, "x");
    setenv("PATH", (H + "/.local/bin:" + H + "/bin:/usr/bin:/bin").c_str(), 1);
    const std::string sh = platform::findProgram("sh");
    const std::string env = platform::findProgram("env");
    auto script = [](const std::string& path, const std::string& text) {
        writeText(path, text);
        fs::permissions(path, fs::perms::owner_all);
    };
    const std::string vscode = "#!/bin/sh\nexec ~/Apps/VSCode-linux-x64/code --ozone-platform=wayland \"$@\"\n";
    script(bin + "code", vscode);
    script(bin + "home-var", "#!/bin/bash\nexec \"$HOME/Apps/Tool/tool\" \"$@\"\n");
    script(bin + "cd-exec",
           "#!/usr/bin/env bash\nset -e\n# from its own folder\ncd ~/Apps/Tool && exec ./tool --open \"$1\"\n");
    script(bin + "exec-env", "#!/bin/zsh\nexport LANG=C\nexec env GDK_BACKEND=x11 ~/Apps/Tool/tool\n");
    script(bin + "with-step", "#!/bin/dash\nvpn-up\n~/Apps/Tool/tool \"$@\"\nexit $?\n");
    script(H + "/Apps/Tool/run.sh", "#!/bin/sh -e\nexec ./tool \"$@\"\n");
    script(H + "/scripts/start-tool.sh", "#!/bin/sh\nexec ~/Apps/Tool/tool\n");
    fs::create_symlink(H + "/scripts/start-tool.sh", bin + "tool-link");
    script(bin + "outer", "#!/bin/sh\nexec inner \"$@\"\n");
    script(bin + "inner", "#!/bin/sh\nexec ~/Apps/Tool/tool\n");
    // Scripts to leave as they are.
    const std::pair<const char*, std::string> unread[] = {
        {"dirname", "#!/bin/sh\nexec \"$(dirname \"$0\")\"/tool \"$@\"\n"},
        {"here", "#!/bin/sh\nHERE=$(dirname \"$(readlink -f \"$0\")\")\nexec \"$HERE/tool\" \"$@\"\n"},
        {"if-then", "#!/bin/sh\nif [ -x ~/Apps/Tool/tool ]; then exec ~/Apps/Tool/tool; fi\n"},
        {"function-form", "#!/bin/bash\nrun() { exec ~/Apps/Tool/tool; }\nrun\n"},
        {"py-script", "#!/usr/bin/env python3\nimport os\nos.execv('/home/me/Apps/Tool/tool', ['tool'])\n"},
        {"fish-script", "#!/usr/bin/fish\nexec ~/Apps/Tool/tool $argv\n"},
        {"no-shebang", "exec ~/Apps/Tool/tool\n"},
        {"binary", "#!/bin/sh\nexec ~/Apps/Tool/tool\n" + std::string("\0\x01\x02", 3)},
        {"large", "#!/bin/sh\nexec ~/Apps/Tool/tool\n" + std::string(70'000, '#')},
        {"no-program", "#!/bin/sh\necho started\nsleep 1\n"},
        {"gone", "#!/bin/sh\nexec ~/Apps/Gone/gone \"$@\"\n"},
    };
    for (const auto& [name, text] : unread)
        script(bin + name, text);

    struct Case {
        std::string exec;
        std::string path = {}; // Path=
        std::string named = {};
        std::string real = {};
        std::string folder = {};
        std::optional<std::vector<std::string>> arguments = {};
        Paths passed = {}; // among the passed programs
        Paths steps = {};  // among the steps
        Paths given = {};  // among the files given
    };
    using Args = std::vector<std::string>;
    std::vector<Case> cases = {
        // The script by its name on the PATH, with the entry's arguments
        // for "$@" or "$1"; $HOME, a cd, env and a step inside.
        {.exec = "code %F",
         .named = code,
         .real = code,
         .arguments = Args{"--ozone-platform=wayland"},
         .passed = {bin + "code"}},
        {.exec = "code --new-window " + notes,
         .named = code,
         .real = code,
         .arguments = Args{"--ozone-platform=wayland", "--new-window", notes},
         .passed = {bin + "code"},
         .given = {notes}},
        {.exec = "home-var", .named = tool, .real = tool, .passed = {bin + "home-var"}},
        {.exec = "cd-exec " + notes + " %U",
         .named = "./tool",
         .real = tool,
         .folder = H + "/Apps/Tool",
         .arguments = Args{"--open", notes},
         .passed = {bin + "cd-exec"}},
        {.exec = "exec-env", .named = tool, .real = tool, .passed = {bin + "exec-env", env}},
        {.exec = "with-step --x",
         .named = tool,
         .real = tool,
         .arguments = Args{"--x"},
         .passed = {bin + "with-step"},
         .steps = {vpn}},
        // From the working folder, by a link, through env, handed to a shell.
        {.exec = "./run.sh %U",
         .path = H + "/Apps/Tool",
         .named = "./tool",
         .real = tool,
         .folder = H + "/Apps/Tool",
         .passed = {H + "/Apps/Tool/run.sh"}},
        {.exec = "tool-link", .named = tool, .real = tool, .passed = {bin + "tool-link", H + "/scripts/start-tool.sh"}},
        {.exec = "env A=1 code", .named = code, .real = code, .passed = {env, bin + "code"}},
        {.exec = "sh " + bin + "code --new-window",
         .named = code,
         .real = code,
         .arguments = Args{"--ozone-platform=wayland", "--new-window"},
         .passed = {sh, bin + "code"}},
        // One level deep: the script it execs is not read again.
        {.exec = "outer", .named = "inner", .real = bin + "inner", .passed = {bin + "outer"}},
    };
    for (const auto& [name, text] : unread)
        cases.push_back({.exec = std::string(name) + " %U", .named = name, .real = bin + name, .arguments = Args{}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        platform::DesktopEntry entry;
        entry.exec = c.exec;
        if (!c.path.empty())
            entry.keys["Path"] = c.path;
        const auto launch = platform::readEntryLaunch(entry, H);
        EXPECT_EQ(launch.named, c.named);
        EXPECT_EQ(launch.real, c.real);
        EXPECT_EQ(launch.workingFolder, c.folder);
        EXPECT_FALSE(launch.unread);
        EXPECT_FALSE(launch.throughUnknownWrapper);
        if (c.arguments) {
            EXPECT_EQ(launch.arguments, *c.arguments);
        }
        const Paths passed(launch.passedPrograms.begin(), launch.passedPrograms.end());
        const Paths steps(launch.stepPrograms.begin(), launch.stepPrograms.end());
        const Paths given(launch.givenFiles.begin(), launch.givenFiles.end());
        for (const auto& program : c.passed)
            EXPECT_TRUE(passed.count(program)) << program;
        for (const auto& program : c.steps)
            EXPECT_TRUE(steps.count(program)) << program;
        for (const auto& file : c.given)
            EXPECT_TRUE(given.count(file)) << file;
        // A script left as it is is the program, never passed on the way.
        if (c.passed.empty()) {
            EXPECT_TRUE(passed.empty());
        }
    }
}

// Forms the reading must give up on, or must not read past: none may credit
// the entry with a program from a folder it only guessed, and an unknown
// wrapper's options must not use up the arguments looked at for a program.
TEST_F(EntryLaunchTest, NoProgramFromAFolderOnlyGuessedAndNoWrapperOptionHidesOne)
{
    SavedEnvironment saved{"PATH"};
    const std::string H = home().string();
    const std::string F = H + "/Apps/Foo/foo";
    const std::string B = H + "/Apps/Bar/bar";
    writeProgram(F);
    writeProgram(B);
    const std::string M = H + "/bin/mywrap";
    writeProgram(M);
    fs::create_directories(home() / ".local/bin");
    fs::create_symlink(F, home() / ".local/bin/foo");
    setenv("PATH", (H + "/.local/bin:" + H + "/bin:/usr/bin:/bin").c_str(), 1);
    const std::string sh = fs::canonical(platform::findProgram("sh")).string();
    // Path= names Bar's folder: a program found there through a cd the
    // reading can't follow would be a guess.
    const std::string bar = H + "/Apps/Bar";

    struct Case {
        std::string exec;
        std::string named;
        std::string real; // "" : no program file
        std::string folder;
        bool unread;
    };
    const Case cases[] = {
        // A subshell: its cd ends with it, so ./foo would really run from
        // Path=, where there is none.
        {"sh -c '(cd ~/Apps/Foo); exec ./foo'", "sh", sh, bar, true},
        {"sh -c '(cd ~/Apps/Foo && exec ./foo)'", "sh", sh, bar, true},
        // A cd to a folder only the running shell knows.
        {"sh -c 'cd \"$APPDIR\" && exec ./bar'", "./bar", "", "", false},
        {"sh -c 'cd $(xdg-user-dir APPS)/Bar && exec ./bar'", "./bar", "", "", false},
        {"sh -c 'cd `cat ~/.bar-folder` && ./bar'", "./bar", "", "", false},
        // Three and more options, some taking values, before the program;
        // a name right after an option may be its value, so it is none.
        {"mywrap --verbose -d :0 -n 2 --mode fast -s x foo %U", "foo", F, bar, false},
        {"mywrap --verbose -d :0 -n 2 --mode fast -s foo %U", "mywrap", M, bar, false},
        {"mywrap -a 1 -b 2 -c -d -e -f " + F, F, F, bar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        platform::DesktopEntry entry;
        entry.exec = c.exec;
        entry.keys["Path"] = bar;
        const auto launch = platform::readEntryLaunch(entry, H);
        EXPECT_EQ(launch.named, c.named);
        EXPECT_EQ(launch.real, c.real);
        EXPECT_EQ(launch.found.empty(), c.real.empty());
        EXPECT_EQ(launch.workingFolder, c.folder);
        EXPECT_EQ(launch.unread, c.unread);
    }
}

} // namespace
