// Whose program an entry starts, as the registry and the program places read
// it: an app unpacked into ~/Apps/<name>/ (its program beside the files it
// needs, resources/app/node_modules among them) is started by its entry in
// every way entries use — env and its options, a shell's -c command, the
// entry's working folder, a link on the PATH — and each way must lead to
// the same program and the same folder.
#include "platform/application_registry.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <map>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::appImageContent;
using corvalinth::testing::contentStartingWith;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::elfContent;
using corvalinth::testing::SavedEnvironment;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeProgram;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// One way of starting an app: its folder, the program in it, the entry's
// Exec and extra lines, and the links made on the way.
struct Form {
    const char* name; // also the entry's id
    std::string folder;
    std::string program; // relative to the folder
    std::string exec;
    std::string extra;
    bool interpreted = false; // the program is a script an interpreter runs
};

class EntryProgramTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        env_ = std::make_unique<SavedEnvironment>(std::initializer_list<const char*>{"PATH", "XDG_DATA_DIRS"});
        setenv("XDG_DATA_DIRS", (home() / "no-system").c_str(), 1);
        setenv("PATH", ((home() / ".local/bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override
    {
        env_.reset();
        TempHomeTest::TearDown();
    }

    std::string apps() const { return (home() / "Apps").string(); }

    // An unpacked app: its program, and the files it needs beside it.
    void unpack(const Form& f)
    {
        writeProgram(fs::path(f.folder) / f.program);
        writeFile(fs::path(f.folder) / "resources/app/node_modules/lib/index.js", 4000);
        writeText(dataHome() / "applications" / (std::string(f.name) + ".desktop"),
                  desktopEntryText(f.name, f.exec, f.extra));
    }

    // Every way of starting an app in ~/Apps the entries below use.
    std::vector<Form> forms()
    {
        const std::string a = apps();
        const std::string h = home().string();
        std::vector<Form> out = {
            {"direct", a + "/direct", "direct", a + "/direct/direct %U", ""},
            {"env-assign", a + "/env-assign", "env-assign", "env ELECTRON_OZONE=1 " + a + "/env-assign/env-assign %U",
             ""},
            {"env-unset", a + "/env-unset", "env-unset", "env -u GTK_MODULES " + a + "/env-unset/env-unset %U", ""},
            {"env-unset-long", a + "/env-unset-long", "env-unset-long",
             "env --unset GTK_MODULES --unset=QT_STYLE A=1 " + a + "/env-unset-long/env-unset-long", ""},
            {"env-chdir", a + "/env-chdir", "env-chdir", "env -C " + a + "/env-chdir ./env-chdir %U", ""},
            {"env-split", a + "/env-split", "env-split",
             "env -S \"FOO=1 " + a + "/env-split/env-split --no-sandbox\" %U", ""},
            {"sh-cd-exec", a + "/sh-cd-exec", "sh-cd-exec", "sh -c \"cd " + a + "/sh-cd-exec && exec ./sh-cd-exec\"",
             ""},
            {"sh-tilde", a + "/sh-tilde", "sh-tilde", "sh -c \"cd ~/Apps/sh-tilde; exec ./sh-tilde %U\"", ""},
            {"bash-lc", a + "/bash-lc", "bash-lc", "bash -lc 'cd \"$HOME/Apps/bash-lc\" && ./bash-lc --flag'", ""},
            {"exec-a", a + "/exec-a", "exec-a", "sh -c 'exec -a Renamed " + a + "/exec-a/exec-a'", ""},
            {"env-sh", a + "/env-sh", "env-sh", "env GDK_BACKEND=x11 sh -c 'cd " + a + "/env-sh && exec ./env-sh'", ""},
            {"sh-positional", a + "/sh-positional", "sh-positional",
             "sh -c 'exec \"$0\" \"$@\"' " + a + "/sh-positional/sh-positional %U", ""},
            {"sh-quoted", a + "/With Space", "quoted", "sh -c 'cd \"" + a + "/With Space\" && exec ./quoted'", ""},
            {"nohup", a + "/sleeper", "sleeper", "nohup " + a + "/sleeper/sleeper", ""},
            {"prime-run", a + "/prime-run", "prime-run-app", "prime-run " + a + "/prime-run/prime-run-app %U", ""},
            {"gamemode", a + "/gamemode", "gamemode", "gamemoderun mangohud " + a + "/gamemode/gamemode", ""},
            {"systemd-run", a + "/systemd-run", "unit",
             "systemd-run --user --scope --unit=app-unit -p CPUWeight=20 " + a + "/systemd-run/unit %U", ""},
            {"uwsm", a + "/uwsm", "uwsm-app", "uwsm app -- " + a + "/uwsm/uwsm-app %U", ""},
            {"firejail", a + "/firejail", "jailed", "firejail --noprofile --private-tmp linked-jail", ""},
            {"path-dot", a + "/path-dot", "path-dot", "./path-dot %U", "Path=" + a + "/path-dot\n"},
            {"path-bin", a + "/path-bin", "bin/path-bin", "bin/path-bin", "Path=" + a + "/path-bin\n"},
            {"linked", a + "/linked", "linked", "linked %U", ""},
            {"abs-link", a + "/abs-link", "abs-link", h + "/.local/bin/abs-link", ""},
            {"chain", a + "/chain", "chain", "chain", ""},
            {"script", a + "/script", "run.sh", "sh " + a + "/script/run.sh", "", true},
            {"try-exec", a + "/try-exec", "try-exec", "sh -c 'if true; then exec " + a + "/try-exec/try-exec; fi'",
             "TryExec=" + a + "/try-exec/try-exec\n"},
        };
        return out;
    }

    void unpackAll()
    {
        for (const auto& f : forms())
            unpack(f);
        const fs::path bin = home() / ".local/bin";
        fs::create_directories(bin);
        // Stand-ins for the wrappers, which a machine may not have.
        for (const char* wrapper : {"prime-run", "gamemoderun", "systemd-run", "uwsm", "firejail"})
            writeProgram(bin / wrapper);
        fs::create_symlink(home() / "Apps/linked/linked", bin / "linked");
        fs::create_symlink(home() / "Apps/abs-link/abs-link", bin / "abs-link");
        fs::create_symlink(home() / "Apps/firejail/jailed", bin / "linked-jail");
        // ~/.local/bin/chain -> ~/bin/chain -> ~/Apps/chain/chain
        fs::create_directories(home() / "bin");
        fs::create_symlink(home() / "Apps/chain/chain", home() / "bin/chain");
        fs::create_symlink(home() / "bin/chain", bin / "chain");
    }

private:
    std::unique_ptr<SavedEnvironment> env_;
};

// The registry: each form's program is the app's own, found in its unpacked
// folder, so uninstalling keeps that folder (and moves the entry) the same
// way for every form.
TEST_F(EntryProgramTest, TheRegistryFindsTheSameProgramHoweverTheEntryStartsIt)
{
    unpackAll();
    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment(), false).apps)
        byID[app.desktopID] = app;
    for (const auto& f : forms()) {
        SCOPED_TRACE(f.name);
        const std::string id = std::string(f.name) + ".desktop";
        ASSERT_TRUE(byID.count(id));
        const auto& app = byID.at(id);
        const std::string program = fs::canonical(fs::path(f.folder) / f.program).string();
        if (!f.interpreted) {
            EXPECT_EQ(fs::canonical(app.executable).string(), program);
        }
        EXPECT_EQ(app.source, platform::AppSource::user);
        EXPECT_EQ(app.keptBecause, platform::RegisteredApp::KeptProgram::folder);
        EXPECT_EQ(app.keptProgram, fs::canonical(f.folder).string());
        EXPECT_EQ(app.bundlePath, app.desktopFile);
    }
}

// The program places: each form's folder is an installed program's own, so
// its node_modules is no developer junk and its copies are held back. Shared
// places a command passes through (the home, ~/.local/bin, ~/bin, ~/Apps)
// never are.
TEST_F(EntryProgramTest, TheAppsFolderIsItsOwnHoweverTheEntryStartsIt)
{
    unpackAll();
    // A command that runs a program kept loose in the home claims no folder.
    writeProgram(home() / "loose-tool");
    writeText(dataHome() / "applications/loose.desktop",
              desktopEntryText("Loose", "sh -c 'cd ~ && exec ./loose-tool'"));
    writeFile(home() / "Apps/not-started/resources/app/node_modules/lib/index.js", 4000);
    // Through a wrapper this reading doesn't know, by path or by a link's
    // name: the wrapper stays the program, the app's folder is still its own.
    writeProgram(home() / ".local/bin/vglrun");
    const Form wrapped[] = {
        {"unknown-wrapper", apps() + "/unknown-wrapper", "uw", "vglrun -d :0 " + apps() + "/unknown-wrapper/uw %U", ""},
        {"unknown-wrapper-link", apps() + "/uw-linked", "uw-linked", "vglrun uw-link", ""},
    };
    for (const Form& f : wrapped)
        unpack(f);
    fs::create_symlink(home() / "Apps/uw-linked/uw-linked", home() / ".local/bin/uw-link");

    const auto places =
        platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), home().string());
    for (const auto& f : forms()) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(places.holds((fs::path(f.folder) / "resources/app/node_modules").string()));
    }
    for (const Form& f : wrapped) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(places.holds((fs::path(f.folder) / "resources/app/node_modules").string()));
    }
    for (const fs::path& shared : {home() / "notes.txt", home() / ".local/bin/other", home() / "bin/other",
                                   home() / "Apps/not-started/resources/app/node_modules"}) {
        SCOPED_TRACE(shared);
        EXPECT_FALSE(places.holds(shared.string()));
    }
}

// The app's program is what its entry's command finally runs: a wrapper of
// the user's own that hands it on (however it is named or reached) and a
// step a shell command runs before it, beside it or after it are never the
// app's program, bundle or kept program. Each app here is unpacked in a
// folder of its own, which stays on uninstall; the wrappers and the step
// live in ~/.local/bin and ~/bin. A wrapper or a step in a folder of its
// own still makes that folder a program's.
TEST_F(EntryProgramTest, AWrapperOrAStepIsNeverTheAppsProgram)
{
    const std::string a = apps();
    const fs::path localBin = home() / ".local/bin";
    const fs::path bin = home() / "bin";
    setenv("PATH", (localBin.string() + ":" + bin.string() + ":/usr/bin:/bin").c_str(), 1);
    const fs::path gpuRun = localBin / "gpu-run";
    const fs::path mywrap = bin / "mywrap";
    const fs::path vpnUp = bin / "vpn-up";
    for (const fs::path& program : {gpuRun, mywrap, vpnUp})
        writeProgram(program);
    fs::create_symlink(gpuRun, bin / "gpu-link");
    // Scripts in ~/.local/bin that exec an app: with the entry's arguments,
    // from the app's folder, by $HOME.
    const std::pair<const char*, const char*> scripts[] = {
        {"start-script-exec", "#!/bin/sh\nexec ~/Apps/script-exec/script-exec --ozone-platform=wayland \"$@\"\n"},
        {"start-script-cd", "#!/bin/bash\ncd ~/Apps/script-cd && exec ./script-cd \"$@\"\n"},
        {"start-script-home", "#!/bin/sh\nexec \"$HOME/Apps/script-home/script-home\" \"$@\"\n"},
    };
    std::vector<fs::path> notTheApps = {gpuRun, mywrap, vpnUp, bin / "gpu-link"};
    for (const auto& [name, text] : scripts) {
        writeText(localBin / name, text);
        fs::permissions(localBin / name, fs::perms::owner_all);
        notTheApps.push_back(localBin / name);
    }
    // A step linked on the PATH into a tool's own folder.
    const fs::path setup = home() / "tools/x/bin/setup";
    writeProgram(setup);
    writeFile(home() / "tools/x/node_modules/lib/index.js", 4000);
    fs::create_symlink(setup, localBin / "setup");
    notTheApps.push_back(setup);
    notTheApps.push_back(localBin / "setup");

    const std::vector<Form> forms = {
        {"wrap-gpu", a + "/wrap-gpu", "wrap-gpu", "gpu-run wrap-gpu %U", ""},
        {"wrap-opts", a + "/wrap-opts", "wrap-opts", "mywrap --gpu 1 -v " + a + "/wrap-opts/wrap-opts", ""},
        {"wrap-env", a + "/wrap-env", "wrap-env", "env A=1 gpu-run " + a + "/wrap-env/wrap-env %U", ""},
        {"wrap-chain", a + "/wrap-chain", "wrap-chain", "gpu-run mywrap -n 2 " + a + "/wrap-chain/wrap-chain", ""},
        {"wrap-link", a + "/wrap-link", "wrap-link", "gpu-link wrap-link", ""},
        {"wrap-shell", a + "/wrap-shell", "wrap-shell", "mywrap sh -c \"cd ~/Apps/wrap-shell && exec ./wrap-shell\"",
         ""},
        {"wrap-path", a + "/wrap-path", "wrap-path", "gpu-run ./wrap-path", "Path=" + a + "/wrap-path\n"},
        {"step-exec", a + "/step-exec", "step-exec", "sh -c \"~/bin/vpn-up && exec ~/Apps/step-exec/step-exec\"", ""},
        {"step-last", a + "/step-last", "step-last", "sh -c \"vpn-up; ~/Apps/step-last/step-last --x\"", ""},
        {"step-chain", a + "/step-chain", "step-chain",
         "bash -lc 'vpn-up && mkdir -p ~/.cache/x && exec ~/Apps/step-chain/step-chain'", ""},
        {"step-path", a + "/step-path", "step-path", "sh -c './setup.sh; exec ./step-path'",
         "Path=" + a + "/step-path\n"},
        {"pipeline", a + "/pipeline", "pipeline", "sh -c '~/Apps/pipeline/pipeline 2>&1 | mywrap -t x'", ""},
        {"fallback", a + "/fallback", "fallback", "sh -c '~/Apps/fallback/fallback || vpn-up'", ""},
        {"background", a + "/background", "background", "sh -c 'vpn-up & exec ~/Apps/background/background'", ""},
        // A wrapper and a step kept in folders of their own.
        {"own-wrapper", a + "/own-wrapper", "own-wrapper", a + "/gpu-tools/gpu-tool " + a + "/own-wrapper/own-wrapper",
         ""},
        {"own-step", a + "/own-step", "own-step", "sh -c '~/Apps/vpn-kit/vpn-up && exec ~/Apps/own-step/own-step'", ""},
        {"linked-step", a + "/linked-step", "linked-step", "sh -c 'setup && exec ~/Apps/linked-step/linked-step'", ""},
        // The entry names a script that execs the app.
        {"script-exec", a + "/script-exec", "script-exec", "start-script-exec %F", ""},
        {"script-cd", a + "/script-cd", "script-cd", "start-script-cd", ""},
        {"script-home", a + "/script-home", "script-home", "start-script-home --x", ""},
    };
    for (const Form& f : forms)
        unpack(f);
    for (const char* name : {"wrap-gpu", "wrap-link"})
        fs::create_symlink(fs::path(a) / name / name, localBin / name);
    writeProgram(fs::path(a) / "step-path/setup.sh");
    for (const char* helper : {"gpu-tools/gpu-tool", "vpn-kit/vpn-up"}) {
        writeProgram(fs::path(a) / helper);
        writeFile((fs::path(a) / helper).parent_path() / "node_modules/lib/index.js", 4000);
    }

    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment(), false).apps)
        byID[app.desktopID] = app;
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        const std::string id = std::string(f.name) + ".desktop";
        ASSERT_TRUE(byID.count(id));
        const auto& app = byID.at(id);
        const std::string program = fs::canonical(fs::path(f.folder) / f.program).string();
        ASSERT_FALSE(app.executable.empty());
        EXPECT_EQ(fs::canonical(app.executable).string(), program);
        EXPECT_EQ(app.launch.real, program);
        EXPECT_EQ(app.keptBecause, platform::RegisteredApp::KeptProgram::folder);
        EXPECT_EQ(app.keptProgram, fs::canonical(f.folder).string());
        EXPECT_EQ(app.bundlePath, app.desktopFile);
        for (const fs::path& other : notTheApps) {
            EXPECT_NE(app.executable, other.string());
            EXPECT_NE(fs::canonical(app.executable), fs::canonical(other));
            EXPECT_NE(app.bundlePath, other.string());
            EXPECT_NE(app.keptProgram, other.string());
        }
    }

    const auto places =
        platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), home().string());
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(places.holds((fs::path(f.folder) / "resources/app/node_modules").string()));
    }
    for (const fs::path& helper : {fs::path(a) / "gpu-tools", fs::path(a) / "vpn-kit", home() / "tools/x"}) {
        SCOPED_TRACE(helper);
        EXPECT_TRUE(places.holds((helper / "node_modules").string()));
    }
    for (const fs::path& shared : {localBin / "other", bin / "other", home() / "notes.txt"}) {
        SCOPED_TRACE(shared);
        EXPECT_FALSE(places.holds(shared.string()));
    }
}

// A program file in a folder many programs share (~/.local/bin, ~/bin, the
// home itself) is an app's own, to be moved with it, only when it is one
// file that is the whole app: an AppImage (by its name, or by its content
// under any name) or a single compiled program. A script there may hand on
// another program, and a file of a kind nothing says may be one: it stays,
// and only the entry goes. Reached through a wrapper, a script stays the
// same way.
TEST_F(EntryProgramTest, AProgramInASharedFolderIsTheAppsOwnOnlyWhenItIsOneWholeFile)
{
    const fs::path localBin = home() / ".local/bin";
    const fs::path bin = home() / "bin";
    setenv("PATH", (localBin.string() + ":" + bin.string() + ":/usr/bin:/bin").c_str(), 1);
    writeProgram(localBin / "gpu-run");
    writeProgram(home() / "Apps/Foo/foo");
    writeFile(home() / "Apps/Foo/resources.pak", 4000);
    using Kept = platform::RegisteredApp::KeptProgram;
    struct Case {
        const char* id;
        fs::path program;
        std::string content;
        std::string exec; // empty: the program by its path
        platform::AppSource source;
        Kept kept;              // none: the program is the bundle
        std::string extra = {}; // more lines of the entry
        fs::path runs = {};     // the program it finally runs, when `program` is a script that execs it
        fs::path stays = {};    // what is kept, when not that program
    };
    const Case cases[] = {
        {"appimage-by-name", localBin / "Tool-1.0-x86_64.AppImage", contentStartingWith("", 20000), "",
         platform::AppSource::appImage, Kept::none},
        {"appimage-by-content", bin / "nvim", appImageContent(20000), "", platform::AppSource::appImage, Kept::none},
        {"single-binary", localBin / "tool-bin", elfContent(20000), "", platform::AppSource::user, Kept::none},
        {"binary-in-home", home() / "tool-in-home", elfContent(20000, 2), "", platform::AppSource::user, Kept::none},
        // Handed to a wrapper the reading doesn't know, a program is the
        // app's only by a guess (see AProgramAnEntryOnlyHandsOnIsNeverMoved).
        {"wrapped-binary", bin / "wrapped-bin", elfContent(20000, 3), "gpu-run wrapped-bin %U",
         platform::AppSource::user, Kept::handed},
        // A script that execs an unpacked app leads to it: the app's folder
        // stays, and so does the script.
        {"script-hands-on", localBin / "launch-foo", "#!/bin/sh\nexec \"$HOME/Apps/Foo/foo\" \"$@\"\n", "",
         platform::AppSource::user, Kept::folder, "", home() / "Apps/Foo/foo", home() / "Apps/Foo"},
        {"script-app", localBin / "todo", "#!/usr/bin/env python3\nprint('todo')\n", "", platform::AppSource::user,
         Kept::script},
        {"script-in-home", home() / "run-me.sh", "#!/bin/sh\nfor d in ~/src/*; do make -C \"$d\"; done\n", "",
         platform::AppSource::user, Kept::script},
        {"unknown-kind", bin / "packed", contentStartingWith("PK\x03\x04", 20000), "", platform::AppSource::user,
         Kept::script},
        {"wrapped-script", bin / "wrapped-script", "#!/bin/sh\nexec \"$@\"\n", "gpu-run wrapped-script",
         platform::AppSource::user, Kept::script},
        // An entry that says it is an AppImage's, by its TryExec or its
        // version key, but runs a script that starts the AppImage: the
        // AppImage is the program, which both entries run, so it stays with
        // the scripts. A script too involved to follow stays as any script
        // there does.
        {"appimage-tryexec-script", localBin / "run-appimage", "#!/bin/sh\nexec ~/Apps/Tool.AppImage \"$@\"\n",
         "run-appimage %U", platform::AppSource::appImage, Kept::shared,
         "TryExec=" + (home() / "Apps/Tool.AppImage").string() + "\n", home() / "Apps/Tool.AppImage"},
        {"appimage-version-script", bin / "start-tool", "#!/bin/sh\nexec ~/Apps/Tool.AppImage \"$@\"\n", "",
         platform::AppSource::appImage, Kept::shared, "X-AppImage-Version=1.0\n", home() / "Apps/Tool.AppImage"},
        {"appimage-involved-script", bin / "pick-tool",
         "#!/bin/sh\nAPP=$(ls ~/Apps/*.AppImage | head -n 1)\nexec \"$APP\" \"$@\"\n", "",
         platform::AppSource::appImage, Kept::script, "X-AppImage-Version=1.0\n"},
    };
    writeText(home() / "Apps/Tool.AppImage", appImageContent(20000));
    fs::permissions(home() / "Apps/Tool.AppImage", fs::perms::owner_all);
    for (const Case& c : cases) {
        writeText(c.program, c.content);
        fs::permissions(c.program, fs::perms::owner_all);
        writeText(dataHome() / "applications" / (std::string(c.id) + ".desktop"),
                  desktopEntryText(c.id, c.exec.empty() ? c.program.string() + " %F" : c.exec, c.extra));
    }
    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment(), false).apps)
        byID[app.desktopID] = app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = std::string(c.id) + ".desktop";
        ASSERT_TRUE(byID.count(id));
        const auto& app = byID.at(id);
        EXPECT_EQ(app.source, c.source);
        EXPECT_EQ(app.keptBecause, c.kept);
        const std::string program = fs::canonical(c.runs.empty() ? c.program : c.runs).string();
        EXPECT_EQ(app.launch.real, program);
        if (c.kept == Kept::none) {
            EXPECT_EQ(app.bundlePath, program);
            EXPECT_EQ(app.keptProgram, "");
        } else {
            EXPECT_EQ(app.bundlePath, app.desktopFile);
            EXPECT_EQ(app.keptProgram, c.stays.empty() ? program : fs::canonical(c.stays).string());
        }
        EXPECT_NE(app.bundlePath, (localBin / "gpu-run").string());
    }
}

// A wrapper the reading doesn't know is taken to run the first of its
// arguments that names a program, and that is a guess: an argument may name
// one by chance. A shortcut that stops or restarts a program, or opens its
// manual, names it without running it, so a program an entry only hands on
// is never moved by an uninstall, wherever it lies and whatever it is (a
// single binary in a shared folder, an AppImage, a program alone in a folder
// of its own, or a script an interpreter is given). The entry goes alone.
TEST_F(EntryProgramTest, AProgramAnEntryOnlyHandsOnIsNeverMoved)
{
    const fs::path localBin = home() / ".local/bin";
    const fs::path bin = home() / "bin";
    // Stand-ins for programs of the system, which a machine may not have.
    corvalinth::testing::TempFolder system;
    for (const char* program : {"pkill", "systemctl", "xterm", "man", "notify-send", "python3"})
        writeProgram(system.path() / program);
    setenv("PATH", (localBin.string() + ":" + bin.string() + ":" + system.str() + ":/usr/bin:/bin").c_str(), 1);
    using Kept = platform::RegisteredApp::KeptProgram;
    struct Case {
        const char* id;
        fs::path program;
        std::string content;
        std::string exec;
        platform::AppSource source;
    };
    const Case cases[] = {
        {"stop-sync", bin / "syncthing", elfContent(20000, 4), "pkill syncthing", platform::AppSource::user},
        {"restart-sync", localBin / "syncd", elfContent(20000, 5), "systemctl --user restart syncd",
         platform::AppSource::user},
        {"manual", bin / "nvim", appImageContent(20000), "xterm -e man nvim", platform::AppSource::appImage},
        {"stop-backup", home() / "tools/backup/backup", elfContent(20000, 6),
         "pkill -f " + (home() / "tools/backup/backup").string(), platform::AppSource::user},
        {"handed-script", home() / "tools/report/report.py", "print('report')\n",
         "notify-send python3 " + (home() / "tools/report/report.py").string(), platform::AppSource::user},
    };
    for (const Case& c : cases) {
        writeText(c.program, c.content);
        fs::permissions(c.program, fs::perms::owner_all);
        writeText(dataHome() / "applications" / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec));
    }
    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment(), false).apps)
        byID[app.desktopID] = app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = std::string(c.id) + ".desktop";
        ASSERT_TRUE(byID.count(id));
        const auto& app = byID.at(id);
        EXPECT_TRUE(app.launch.throughUnknownWrapper);
        EXPECT_EQ(app.source, c.source);
        EXPECT_EQ(app.keptBecause, Kept::handed);
        EXPECT_EQ(app.keptProgram, fs::canonical(c.program).string());
        EXPECT_EQ(app.bundlePath, app.desktopFile);
    }
}

// Two entries that run one script in ~/.local/bin (a new window and the
// plain editor) both lead to the unpacked app it execs: each keeps that
// program, which both run, and neither takes the script, which is no app's
// own. The app's folder is a program's, so its node_modules is no junk.
TEST_F(EntryProgramTest, EntriesSharingAScriptShareTheProgramItExecs)
{
    const fs::path localBin = home() / ".local/bin";
    const fs::path code = home() / "Apps/VSCode-linux-x64/code";
    writeProgram(code);
    writeFile(code.parent_path() / "lib/node_modules/lib/index.js", 4000);
    const fs::path script = localBin / "code";
    writeText(script, "#!/bin/sh\nexec ~/Apps/VSCode-linux-x64/code --ozone-platform=wayland \"$@\"\n");
    fs::permissions(script, fs::perms::owner_all);
    writeText(dataHome() / "applications/code.desktop", desktopEntryText("Code", "code %F"));
    writeText(dataHome() / "applications/code-window.desktop", desktopEntryText("New Window", "code --new-window"));
    const auto where = platform::RegistryLocations::fromEnvironment();
    const auto apps = platform::listApplications(where, false).apps;
    ASSERT_EQ(apps.size(), 2u);
    for (const auto& app : apps) {
        SCOPED_TRACE(app.desktopID);
        EXPECT_EQ(app.executable, code.string());
        EXPECT_EQ(app.keptBecause, platform::RegisteredApp::KeptProgram::shared);
        EXPECT_EQ(app.keptProgram, code.string());
        EXPECT_EQ(app.bundlePath, app.desktopFile);
    }
    const auto places = platform::ProgramPlaces::ofInstalledApps(where, home().string());
    EXPECT_TRUE(places.holds((code.parent_path() / "lib/node_modules").string()));
    EXPECT_FALSE(places.holds((localBin / "other").string()));
}

// An entry that runs a program in a container names the container after an
// option (`-n arch`, `--container arch`) or before "--": a name that is also
// a program of this system by chance (/usr/bin/arch, coreutils') is no
// program of the entry's, so the row is never listed as that package's.
TEST_F(EntryProgramTest, AContainersNameIsNoProgramOfTheEntrys)
{
    ASSERT_TRUE(fs::exists("/usr/bin/arch") && fs::exists("/var/lib/dpkg/info"))
        << "coreutils' arch and the package database are part of every Debian system";
    const fs::path localBin = home() / ".local/bin";
    // Stand-ins for the container tools, which a machine may not have.
    for (const char* tool : {"distrobox-enter", "toolbox"})
        writeProgram(localBin / tool);
    const std::pair<const char*, std::string> forms[] = {
        {"arch-gimp", "distrobox-enter -n arch -- gimp %U"},
        {"arch-gimp-long", "distrobox-enter --name arch -- gimp"},
        {"arch-gimp-named", "distrobox-enter arch -- gimp %U"},
        {"toolbox-gimp", "toolbox run --container arch gimp %U"},
        {"toolbox-gimp-short", "toolbox run -c ls gimp"},
    };
    for (const auto& [id, exec] : forms)
        writeText(dataHome() / "applications" / (std::string(id) + ".desktop"), desktopEntryText(id, exec));
    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment()).apps)
        byID[app.desktopID] = app;
    for (const auto& [id, exec] : forms) {
        SCOPED_TRACE(exec);
        ASSERT_TRUE(byID.count(std::string(id) + ".desktop"));
        const auto& app = byID.at(std::string(id) + ".desktop");
        for (const char* system : {"/usr/bin/arch", "/usr/bin/ls", "/bin/arch", "/bin/ls"})
            EXPECT_NE(app.executable, system);
        EXPECT_NE(app.package, "coreutils");
        // The container tool stays the program, or gimp where this system
        // has one too.
        EXPECT_TRUE(platform::baseName(app.executable) == "gimp" || fs::path(app.executable).parent_path() == localBin)
            << app.executable;
    }
}

} // namespace
