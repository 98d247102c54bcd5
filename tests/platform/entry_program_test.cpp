// Whose program an entry starts, as the registry and the program places read
// it: an app unpacked into ~/Apps/<name>/ (its program beside the files it
// needs, resources/app/node_modules among them) is started by its entry in
// every way entries use — env and its options, a shell's -c command, the
// entry's working folder, a link on the PATH — and each way must lead to
// the same program and the same folder.
#include "platform/application_registry.h"
#include "platform/program_folder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <map>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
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

} // namespace
