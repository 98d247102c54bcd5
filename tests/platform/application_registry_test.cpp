/*
 * Checks how installed applications are found and described, using desktop entries, programs,
 * Flatpak and snap folders laid out in a temporary home. The fixture points XDG_DATA_DIRS at two
 * folders inside that home. A test writes its files first and then has the locations read from the
 * environment, so both files and variables must be in place before the listing. Results are mostly
 * gathered in a map by desktop ID and compared with expected sources, paths and flags. Two tests
 * switch to /usr/share instead and need an installed Debian package.
 */
#include "platform/application_registry.h"
#include "platform/desktop_entry.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::runCommand;
using corvalinth::testing::TempFolder;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeProgram;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// The part of a listing that ours and GLib's are compared on. The desktop ID is the key of the map
// that holds the rows.
struct Row {
    std::string name;
    std::string executable;
};

} // namespace

class ApplicationRegistryTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // An unset variable is saved as an empty string and put back as one. The XDG base
        // directory rules treat both alike, as a request for the default folders.
        savedDirs_ = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
        sys1_ = home() / "sys1";
        sys2_ = home() / "sys2";
        fs::create_directories(sys1_ / "applications");
        fs::create_directories(sys2_ / "applications");
        // Order matters: an entry in sys1 wins over one of the same id in sys2. Both lie in the
        // temporary home, so applications of the machine itself do not enter the listing.
        setenv("XDG_DATA_DIRS", (sys1_.string() + ":" + sys2_.string()).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("XDG_DATA_DIRS", savedDirs_.c_str(), 1);
        TempHomeTest::TearDown();
    }

    // A fixture with every rule of the precedence and staleness checks.
    void writeFixture()
    {
        // Written before the entries that name it by full path, since an entry whose program is
        // missing counts as stale and would drop out of the listing.
        writeProgram(home() / "bin/acme-tool");
        std::string tool = (home() / "bin/acme-tool").string();
        auto user = dataHome() / "applications";
        // The user's entry shadows the system one of the same id.
        writeText(user / "org.acme.Shadow.desktop", desktopEntryText("User Shadow", tool));
        writeText(sys1_ / "applications/org.acme.Shadow.desktop", desktopEntryText("System Shadow", "true"));
        // Hidden=true deletes the id, also for a lower folder.
        writeText(user / "org.acme.Gone.desktop", desktopEntryText("Gone", "true", "Hidden=true\n"));
        // This entry is valid by itself, so its absence from the listing shows that the hidden
        // user entry masks the id and is not merely skipped.
        writeText(sys2_ / "applications/org.acme.Gone.desktop", desktopEntryText("Gone Too", "true"));
        // A sub-folder entry takes the id kde-viewer.desktop.
        writeText(sys1_ / "applications/kde/viewer.desktop", desktopEntryText("Viewer", "true %u"));
        // Stale: program missing by path, TryExec missing, program not on PATH.
        writeText(sys1_ / "applications/stale-path.desktop", desktopEntryText("Stale", "/nonexistent/acme %f"));
        // Exec names a program that exists, so the missing TryExec program is the one reason for
        // this entry to be left out.
        writeText(sys1_ / "applications/stale-try.desktop",
                  desktopEntryText("StaleTry", "true", "TryExec=no-such-acme-program\n"));
        writeText(sys1_ / "applications/stale-path2.desktop", desktopEntryText("StalePath", "no-such-acme-program"));
        // A stale user entry still masks the system entry of its id.
        writeText(user / "masked.desktop", desktopEntryText("Masked", "/nonexistent/x"));
        writeText(sys2_ / "applications/masked.desktop", desktopEntryText("Not Seen", "true"));
        // Installed but not listed in menus.
        writeText(sys2_ / "applications/quiet.desktop",
                  desktopEntryText("Quiet", "\"" + tool + "\" --x", "NoDisplay=true\n"));
        // Not applications.
        writeText(sys2_ / "applications/link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=http://x\n");
        // All the needed keys are present but under another group, so a reader that ignores group
        // headers would list it.
        writeText(sys2_ / "applications/other-group.desktop", "[Other]\nType=Application\nName=X\nExec=true\n");
        // The content is a valid entry and just the file name rules it out. The comparison of the
        // two listings' sizes notices it if it slips in.
        writeText(sys2_ / "applications/readme.txt", desktopEntryText("Not a desktop file", "true"));
        // Key-file escapes in the value.
        writeText(sys2_ / "applications/escaped.desktop", desktopEntryText("Two\\sWords", "true"));
    }

    // Reads the environment and the folders anew on each call, so call it after the fixture is
    // written. Two apps with the same desktop ID would fall into one row, the later one winning.
    std::map<std::string, Row> registryRows()
    {
        std::map<std::string, Row> rows;
        for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment()).apps)
            rows[app.desktopID] = {app.name, app.executable};
        return rows;
    }

    fs::path sys1_, sys2_;
    std::string savedDirs_;
};

TEST_F(ApplicationRegistryTest, ListsWhatGLibListsUnderTheSameEnvironment)
{
    if (!fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    // Starts as a failure value, so the test goes on only if the command is reported to have ended
    // with 0.
    int status = -1;
    runCommand("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gio\", \"2.0\")' 2>/dev/null", &status);
    if (status != 0)
        GTEST_SKIP() << "python3-gi is missing";
    writeFixture();

    auto script = home() / "list.py";
    // Prints one line for each app: id, name and resolved program, parted by tabs. The "or ''"
    // keeps the third field in place when the program is not found, so each line still has two
    // tabs to split at.
    writeText(script, "import gi\n"
                      "gi.require_version('Gio', '2.0')\n"
                      "from gi.repository import Gio, GLib\n"
                      "for a in Gio.AppInfo.get_all():\n"
                      "    argv = GLib.shell_parse_argv(a.get_commandline())[1]\n"
                      "    exe = GLib.find_program_in_path(argv[0]) or ''\n"
                      "    print(a.get_id() + '\\t' + (a.get_name() or '') + '\\t' + exe)\n");
    std::string out = runCommand("LC_ALL=C LANG=C /usr/bin/python3 '" + script.string() + "'", &status);
    ASSERT_EQ(status, 0);
    std::map<std::string, Row> glib;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // Splitting at the first and the last tab keeps a tab inside a name as part of the name.
        // For "quiet.desktop", "Quiet" and a path, t1 is 13 and t2 is 19, so the name is the 5
        // characters from position 14. If the program is empty, t2 + 1 is the length of the line
        // and substr gives an empty string.
        auto t1 = line.find('\t'), t2 = line.rfind('\t');
        glib[line.substr(0, t1)] = {line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
    }
    auto ours = registryRows();
    // The loop below walks GLib's rows alone, so this size check is what reveals an extra app on
    // our side. The raw output is printed to show which one.
    ASSERT_EQ(ours.size(), glib.size()) << out;
    for (const auto& [id, row] : glib) {
        // Must come before the lookups, because operator[] would insert an empty row for a missing
        // id and report wrong values instead of a missing app.
        ASSERT_TRUE(ours.count(id)) << id;
        EXPECT_EQ(ours[id].name, row.name) << id;
        EXPECT_EQ(ours[id].executable, row.executable) << id;
    }
    // The cases the fixture is made of, so a GLib that changed its rules
    // does not hide a fault of ours.
    EXPECT_EQ(ours["org.acme.Shadow.desktop"].name, "User Shadow");
    EXPECT_TRUE(ours.count("kde-viewer.desktop"));
    EXPECT_TRUE(ours.count("quiet.desktop"));
    EXPECT_EQ(ours["escaped.desktop"].name, "Two Words");
    for (const char* absent : {"org.acme.Gone.desktop", "stale-path.desktop", "stale-try.desktop",
                               "stale-path2.desktop", "masked.desktop", "link.desktop", "other-group.desktop"})
        EXPECT_FALSE(ours.count(absent)) << absent;
}

// Sets up one entry for each kind of source and lists them all in one go. What counts as the
// bundle depends on the source: the deployed folder for a Flatpak, the .snap file for a snap, the
// image for an AppImage, the program for an app in the home folder, and otherwise the desktop
// entry itself.
TEST_F(ApplicationRegistryTest, SourcesBundlesAndSystemFlag)
{
    // A Flatpak app in the user's installation, exported with X-Flatpak.
    auto deploy = dataHome() / "flatpak/app/org.acme.Paint/x86_64/stable/abc123";
    writeText(deploy / "files/share/metainfo/org.acme.Paint.metainfo.xml",
              "<component><releases><release version=\"2.4.1\" date=\"2024-01-01\"/></releases></component>");
    // Together with the next link this gives Flatpak's layout: "current" leads to x86_64/stable,
    // and "active" in there leads to abc123. Following both ends in the deploy folder that holds
    // the metainfo file.
    fs::create_directory_symlink("abc123", dataHome() / "flatpak/app/org.acme.Paint/x86_64/stable/active");
    fs::create_directory_symlink("x86_64/stable", dataHome() / "flatpak/app/org.acme.Paint/current");
    writeProgram(home() / "bin/flatpak");
    writeProgram(home() / "Apps/Tool-1.0-x86_64.AppImage");
    writeProgram(home() / "opt/own/own-editor");
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((home() / "bin").string() + ":" + oldPath).c_str(), 1);

    auto user = dataHome() / "applications";
    writeText(user / "org.acme.Paint.desktop", desktopEntryText("Paint", "flatpak run --branch=stable org.acme.Paint",
                                                                "X-Flatpak=org.acme.Paint\nVersion=1.5\n"));
    writeText(user / "appimagekit-tool.desktop",
              desktopEntryText("Tool", (home() / "Apps/Tool-1.0-x86_64.AppImage").string() + " %U",
                               "X-AppImage-Version=1.0\n"));
    writeText(user / "own-editor.desktop", desktopEntryText("Own", (home() / "opt/own/own-editor").string()));
    writeText(user / "launcher.desktop", desktopEntryText("Launcher", "true"));
    writeProgram(dataHome() / "flatpak/exports/bin/org.acme.Wrapped");
    writeText(user / "wrapper.desktop",
              desktopEntryText("Wrapper", (dataHome() / "flatpak/exports/bin/org.acme.Wrapped").string()));
    // The entry of a Debian package: ImageMagick's viewer, which the
    // imagemagick package of scripts/packages.txt installs on every machine.
    ASSERT_TRUE(fs::exists("/usr/share/applications/display-im6.q16.desktop") && fs::exists("/var/lib/dpkg/info"))
        << "the imagemagick package of scripts/packages.txt is missing";
    // Replaces the two fixture folders, so that the machine's packaged entries are listed beside
    // the user's own. TearDown puts the earlier value back.
    setenv("XDG_DATA_DIRS", "/usr/share", 1);

    // A snap: its entry names the snap; the version comes from snap.yaml.
    writeText(user / "acme-snap_acme-snap.desktop",
              desktopEntryText("Snap Tool", "true", "X-SnapInstanceName=acme-snap\n"));
    writeText(home() / "snap-root/acme-snap/42/meta/snap.yaml", "name: acme-snap\nversion: '3.1'\n");
    // The link names the revision, 42, which is also part of the snap's file name below. That is
    // how the version in snap.yaml and the file acme-snap_42.snap belong to the same snap.
    fs::create_directory_symlink("42", home() / "snap-root/acme-snap/current");
    writeFile(home() / "snap-files/acme-snap_42.snap", 8192);

    // The two snap folders are changed in this object, not in the environment, so the same object
    // has to be handed to the listing and to isApplicationInstalled.
    auto where = platform::RegistryLocations::fromEnvironment();
    where.snapMountRoot = (home() / "snap-root").string();
    where.snapFileRoot = (home() / "snap-files").string();
    auto listing = platform::listApplications(where);
    // Put back right after the listing, before the checks, so that a check that ends the test
    // early does not leave the changed PATH to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(platform::isApplicationInstalled("acme-snap", where));
    EXPECT_FALSE(platform::isApplicationInstalled("acme-other", where));
    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : listing.apps)
        byID[app.desktopID] = app;

    // at() throws for a missing id, so an entry that was not listed fails the test here instead of
    // being compared as an empty app.
    const auto& paint = byID.at("org.acme.Paint.desktop");
    EXPECT_EQ(paint.source, platform::AppSource::flatpak);
    EXPECT_EQ(paint.bundleID, "org.acme.Paint");
    // The path is the folder with both links resolved, not the one through "current" and "active".
    EXPECT_EQ(paint.bundlePath, fs::canonical(deploy).string());
    EXPECT_EQ(paint.version, "2.4.1"); // never the entry's Version= key
    // True although the whole installation lies in the home folder: where an app's files are does
    // not alone decide this flag.
    EXPECT_TRUE(paint.isSystem);

    const auto& snap = byID.at("acme-snap_acme-snap.desktop");
    EXPECT_EQ(snap.source, platform::AppSource::snap);
    EXPECT_EQ(snap.snapName, "acme-snap");
    EXPECT_EQ(snap.version, "3.1");
    EXPECT_EQ(snap.bundlePath, (home() / "snap-files/acme-snap_42.snap").string());
    EXPECT_TRUE(snap.isSystem);

    const auto& tool = byID.at("appimagekit-tool.desktop");
    EXPECT_EQ(tool.source, platform::AppSource::appImage);
    EXPECT_EQ(tool.bundlePath, (home() / "Apps/Tool-1.0-x86_64.AppImage").string());
    EXPECT_FALSE(tool.isSystem);

    const auto& own = byID.at("own-editor.desktop");
    EXPECT_EQ(own.source, platform::AppSource::user);
    EXPECT_EQ(own.bundlePath, (home() / "opt/own/own-editor").string());
    // Neither the entry nor the program states a version, and the field then stays empty.
    EXPECT_EQ(own.version, "");
    EXPECT_FALSE(own.isSystem);

    // A user entry starting a program outside the home folder, or inside
    // the user's Flatpak installation: only the entry itself is the user's.
    EXPECT_EQ(byID.at("launcher.desktop").bundlePath, (user / "launcher.desktop").string());
    EXPECT_EQ(byID.at("wrapper.desktop").bundlePath, (user / "wrapper.desktop").string());

    {
        ASSERT_TRUE(byID.count("display-im6.q16.desktop"));
        const auto& packaged = byID.at("display-im6.q16.desktop");
        EXPECT_EQ(packaged.source, platform::AppSource::package);
        // Name and version depend on the machine's release, so the test asks just that both were
        // found.
        EXPECT_FALSE(packaged.package.empty());
        EXPECT_FALSE(packaged.version.empty());
        EXPECT_TRUE(packaged.isSystem);
    }
}

// Asks each question twice, through the free function and through an InstalledApplications object,
// which have to agree. An id may be known from a desktop entry, a Flatpak app or runtime folder,
// or a D-Bus service file, and one of these is enough.
TEST_F(ApplicationRegistryTest, IsApplicationInstalledKnowsEntriesFlatpaksAndServices)
{
    writeText(dataHome() / "applications/org.acme.Notes.desktop", desktopEntryText("Notes", "true"));
    writeText(dataHome() / "applications/org.acme.Old.desktop", desktopEntryText("Old", "true", "Hidden=true\n"));
    writeText(dataHome() / "applications/org.acme.Stale.desktop", desktopEntryText("Stale", "/nonexistent/x"));
    writeText(dataHome() / "applications/sub/tool.desktop", desktopEntryText("Tool", "true"));
    // The file name and the Flatpak id differ on purpose: "org.acme.Packed" can be found just
    // through the X-Flatpak key.
    writeText(dataHome() / "applications/packed.desktop",
              desktopEntryText("Packed", "true", "X-Flatpak=org.acme.Packed\n"));
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Flat/current");
    fs::create_directories(dataHome() / "flatpak/runtime/org.acme.Platform/x86_64");
    writeText(sys1_ / "dbus-1/services/org.acme.Daemon.service", "[D-BUS Service]\nName=org.acme.Daemon\n");

    // Ids are accepted with or without ".desktop", and sub/tool.desktop answers to "sub-tool". The
    // last three ids must be refused as ids: joined to a folder they would lead to something that
    // exists. For example "../applications/org.acme.Notes" under the applications folder comes
    // back to the Notes entry.
    struct Case {
        const char* id;
        bool installed;
    } cases[] = {
        {"org.acme.Notes", true},
        {"org.acme.Notes.desktop", true},
        {"org.acme.Old", false},
        {"org.acme.Stale", false},
        {"sub-tool", true},
        {"org.acme.Packed", true},
        {"org.acme.Flat", true},
        {"org.acme.Platform", true},
        {"org.acme.Daemon", true},
        {"org.acme.Nothing", false},
        {"", false},
        {"..", false},
        {"../applications/org.acme.Notes", false},
    };
    // Built after all the files are written and then used for every case, while the free function
    // is called afresh each time.
    platform::InstalledApplications snapshot(platform::RegistryLocations::fromEnvironment());
    for (const auto& c : cases) {
        EXPECT_EQ(platform::isApplicationInstalled(c.id), c.installed) << c.id;
        EXPECT_EQ(snapshot.contains(c.id), c.installed) << c.id;
    }
}

TEST(DesktopEntryExec, SplitsQuotedArguments)
{
    auto args = platform::splitExecArguments("\"/opt/My App/run\" --flag 'single q' a\\ b %U");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, (std::vector<std::string>{"/opt/My App/run", "--flag", "single q", "a b", "%U"}));
    // An unclosed quote gives no value at all rather than the arguments read so far.
    EXPECT_FALSE(platform::splitExecArguments("\"/open/quote"));
}

TEST_F(ApplicationRegistryTest, NameFollowsTheMessageLocale)
{
    writeText(dataHome() / "applications/loc.desktop",
              desktopEntryText("Files", "true", "Name[de]=Dateien\nName[de_AT]=Dateien AT\nName[fr]=Fichiers\n"));
    auto path = (dataHome() / "applications/loc.desktop").string();
    const corvalinth::testing::SavedEnvironment saved{CORVALINTH_LOCALE_VARIABLES};
    // Each locale shows one step of the search. "de_AT.UTF-8" loses its encoding and matches
    // Name[de_AT]. "de_CH.UTF-8@euro" has no Name[de_CH] to match and falls back to the language,
    // Name[de]. "C" takes the plain Name.
    struct Case {
        const char* all;
        const char* name;
    } cases[] = {{"de_AT.UTF-8", "Dateien AT"}, {"de_CH.UTF-8@euro", "Dateien"}, {"C", "Files"}};
    for (const auto& c : cases) {
        // LC_ALL overrides LC_MESSAGES and LANG, so the result does not depend on the locale the
        // tests are started in.
        setenv("LC_ALL", c.all, 1);
        auto entry = platform::readDesktopEntry(path);
        ASSERT_TRUE(entry) << c.all;
        EXPECT_EQ(entry->name, c.name) << c.all;
    }
}

// An applications folder that exists but cannot be listed is counted (a
// missing one is not). Root reads everything, so as root the listing runs
// in a child that has become "nobody".
TEST_F(ApplicationRegistryTest, CountsApplicationFoldersThatCannotBeListed)
{
    // The one app the listing should still find, which shows that an unreadable folder does not
    // stop the others from being read.
    writeText(dataHome() / "applications/open.desktop", desktopEntryText("Open", "true"));
    fs::create_directories(sys1_ / "applications");
    ::chmod((sys1_ / "applications").c_str(), 0700);
    auto where = platform::RegistryLocations::fromEnvironment();
    where.dataDirs.push_back((home() / "missing").string());

    // Without root, taking all permissions from the folder is enough. They are given back before
    // the checks, so the folder can be used and removed again whatever the outcome.
    if (geteuid() != 0) {
        ::chmod((sys1_ / "applications").c_str(), 0);
        auto listing = platform::listApplications(where, false);
        ::chmod((sys1_ / "applications").c_str(), 0700);
        EXPECT_EQ(listing.unreadableFolders, 1);
        EXPECT_EQ(listing.apps.size(), 1u);
        return;
    }
    // Let "nobody" through the folders above the fixture.
    for (fs::path p = sys1_; p != home().parent_path(); p = p.parent_path())
        ::chmod(p.c_str(), 0755);
    // The user's entry must be readable for "nobody" too. The loop above started at sys1 itself,
    // so its applications folder keeps mode 0700 and stays the single one that cannot be listed.
    for (const auto& p : {dataHome().parent_path(), dataHome(), dataHome() / "applications"})
        ::chmod(p.c_str(), 0755);
    ::chmod((dataHome() / "applications/open.desktop").c_str(), 0644);
    // Giving up root cannot be undone, so a child does it and the test process keeps its rights.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        auto listing = platform::listApplications(where, false);
        // The exit status is the one thing handed back, so it carries both counts: 1 unreadable
        // folder and 1 app give 1 * 10 + 1 = 11. This works while there are fewer than ten apps,
        // and 100 is kept for the failed change of user. _exit leaves without running the clean-up
        // the child inherited from the test process.
        _exit(listing.unreadableFolders * 10 + static_cast<int>(listing.apps.size()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot become nobody here";
    EXPECT_EQ(WEXITSTATUS(status), 11); // one unreadable folder, one app
}

// Whose program is whose: a program in the home folder is an app's own only
// when no other entry runs it (as its program, as the interpreter of its
// script, or as a script it is given) and it is not an interpreter running
// a script or module. Only the user's own applications folder holds apps of
// the user alone: an entry in another data folder, or one that overrides a
// system entry of the same id, is the system's.
TEST_F(ApplicationRegistryTest, ProgramsOfMoreThanOneAppAndCopiesOfSystemEntries)
{
    auto user = dataHome() / "applications";
    // Both suite entries run this one program with different arguments, so neither can claim it as
    // its own.
    const fs::path soffice = home() / "suite/program/soffice";
    writeProgram(soffice);
    writeText(user / "suite-writer.desktop", desktopEntryText("Writer", soffice.string() + " --writer %U"));
    writeText(user / "suite-calc.desktop", desktopEntryText("Calc", soffice.string() + " --calc %U"));
    const fs::path python = home() / "conda/bin/python3.11";
    writeProgram(python);
    // The entry names the link, while the result is expected to name python3.11, the file the link
    // leads to.
    fs::create_symlink("python3.11", home() / "conda/bin/python");
    writeText(user / "spyder.desktop",
              desktopEntryText("Spyder", (home() / "conda/bin/python").string() + " -m spyder"));
    const fs::path notes = home() / "tools/notes.py";
    writeText(notes, "print('notes')\n");
    const fs::path runner = home() / "tools/runner";
    writeProgram(runner);
    writeText(user / "notes.desktop", desktopEntryText("Notes", runner.string() + " " + notes.string()));
    // "interp" is run by one entry and named on the "#!" line of another's program.
    const fs::path interp = home() / "bin/interp";
    writeProgram(interp);
    const fs::path bScript = home() / "bin/b-script";
    // The script is tool-b's program, yet its first line makes interp a program that tool-b runs
    // as well. With tool-a that makes two users, so tool-a must report interp as shared.
    writeText(bScript, "#!" + interp.string() + "\nrun\n");
    ::chmod(bScript.c_str(), 0755);
    writeText(user / "tool-a.desktop", desktopEntryText("A", interp.string()));
    writeText(user / "tool-b.desktop", desktopEntryText("B", bScript.string()));
    // A helper nobody sees in a menu still runs the program.
    const fs::path editor = home() / "opt/editor/editor";
    writeProgram(editor);
    writeText(user / "editor.desktop", desktopEntryText("Editor", editor.string()));
    writeText(user / "editor-helper.desktop",
              desktopEntryText("Helper", editor.string() + " --helper", "NoDisplay=true\n"));
    const fs::path own = home() / "opt/own/own-tool";
    writeProgram(own);
    writeText(user / "own-tool.desktop", desktopEntryText("Own", own.string()));
    // The user's copy of a system entry, and an entry in another data folder.
    writeText(user / "org.acme.Shadow.desktop", desktopEntryText("Mine", own.string() + " --shadow"));
    // This entry of the same id is what turns the user's copy into a system app. The copy's name
    // and command still come from the user's file.
    writeText(sys1_ / "applications/org.acme.Shadow.desktop", desktopEntryText("System", "true"));
    const fs::path elsewhere = home() / "opt/else/else-tool";
    writeProgram(elsewhere);
    // The program is in the home folder but the entry is not in the user's own applications
    // folder. The app therefore counts as the system's, and its bundle is not the entry.
    writeText(sys1_ / "applications/else.desktop", desktopEntryText("Else", elsewhere.string()));

    // Two launchers of one AppImage.
    const fs::path appImage = home() / "Apps/Paint-2.0.AppImage";
    writeProgram(appImage);
    writeText(user / "paint-a.desktop", desktopEntryText("Paint", appImage.string() + " %F"));
    writeText(user / "paint-b.desktop", desktopEntryText("Paint (safe mode)", appImage.string() + " --safe"));

    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment()).apps)
        byID[app.desktopID] = app;
    // With two launchers the image belongs to neither alone: each has its own entry as the bundle
    // and names the image as the program that is kept.
    for (const char* id : {"paint-a.desktop", "paint-b.desktop"}) {
        ASSERT_TRUE(byID.count(id));
        EXPECT_EQ(byID.at(id).source, platform::AppSource::appImage) << id;
        EXPECT_EQ(byID.at(id).keptProgram, appImage.string()) << id;
        EXPECT_EQ(byID.at(id).bundlePath, byID.at(id).desktopFile) << id;
    }

    using Kept = platform::RegisteredApp::KeptProgram;
    // One row of expectations. bundleIsEntry tells whether bundlePath is the desktop file itself,
    // which goes with a program that is kept for some reason.
    struct Case {
        const char* id;
        Kept kept;
        fs::path keptProgram; // empty: none
        bool bundleIsEntry;
        bool isSystem;
    };
    const Case cases[] = {
        {"suite-writer.desktop", Kept::shared, soffice, true, false},
        {"suite-calc.desktop", Kept::shared, soffice, true, false},
        {"spyder.desktop", Kept::interpreter, python, true, false},
        // A script beside its runner is the app's own, as the runner is:
        // the folder holding both stays.
        {"notes.desktop", Kept::folder, home() / "tools", true, false},
        {"tool-a.desktop", Kept::shared, interp, true, false},
        // Its own program, but a script in ~/bin, which may start others.
        {"tool-b.desktop", Kept::script, bScript, true, false},
        {"editor.desktop", Kept::shared, editor, true, false},
        {"own-tool.desktop", Kept::shared, own, true, false}, // the shadowing copy runs it too
        {"org.acme.Shadow.desktop", Kept::shared, own, true, true},
        {"else.desktop", Kept::none, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(byID.count(c.id));
        const auto& app = byID.at(c.id);
        // The source is "user" in all these cases, also where isSystem is true, so the two must be
        // read separately.
        EXPECT_EQ(app.source, platform::AppSource::user);
        EXPECT_EQ(app.keptBecause, c.kept);
        // Paths are compared with links resolved. The empty case is handled apart because
        // fs::canonical throws for a path that does not exist, the empty one included.
        EXPECT_EQ(app.keptProgram, c.keptProgram.empty() ? std::string() : fs::canonical(c.keptProgram).string());
        EXPECT_EQ(app.bundlePath == app.desktopFile, c.bundleIsEntry);
        EXPECT_EQ(app.isSystem, c.isSystem);
    }
    // For a script, the program recorded is the script and not the interpreter on its first line.
    EXPECT_EQ(byID.at("tool-b.desktop").launch.real, bScript.string());
    EXPECT_EQ(byID.at("org.acme.Shadow.desktop").shadowedEntry,
              (sys1_ / "applications/org.acme.Shadow.desktop").string());
}

// A package's program stays the package's, whatever entry starts it.
TEST_F(ApplicationRegistryTest, EntriesInTheHomeThatStartAPackagesProgramArePackageApps)
{
    ASSERT_TRUE(fs::exists("/usr/share/applications/display-im6.q16.desktop") && fs::exists("/var/lib/dpkg/info"))
        << "the imagemagick package of scripts/packages.txt is missing";
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    auto user = dataHome() / "applications";
    // Has the id of the package's own entry and so shadows it. The commands here give the program
    // without a folder, so it has to be found through PATH before its package can be known.
    writeText(user / "display-im6.q16.desktop", desktopEntryText("My Display", "display-im6.q16 %F"));
    writeText(user / "my-viewer.desktop", desktopEntryText("Viewer", "display-im6.q16 -sharpen 2"));
    // The command starts with env and a variable, and both must be passed over to reach the
    // program. Otherwise the app would be credited to the package that owns env.
    writeText(user / "my-env-viewer.desktop", desktopEntryText("Env Viewer", "env LANG=C display-im6.q16"));
    std::map<std::string, platform::RegisteredApp> byID;
    for (const auto& app : platform::listApplications(platform::RegistryLocations::fromEnvironment()).apps)
        byID[app.desktopID] = app;
    for (const char* id : {"display-im6.q16.desktop", "my-viewer.desktop", "my-env-viewer.desktop"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(byID.count(id));
        const auto& app = byID.at(id);
        EXPECT_EQ(app.source, platform::AppSource::package);
        EXPECT_FALSE(app.package.empty());
        EXPECT_TRUE(app.isSystem);
        // The bundle is the package's program, not the entry in the home folder, for all three
        // ways of starting it.
        EXPECT_EQ(app.bundlePath, fs::canonical("/usr/bin/display-im6.q16").string());
    }
    // The replaced system entry is still remembered, although the listing shows the user's copy
    // under that id.
    EXPECT_EQ(byID.at("display-im6.q16.desktop").shadowedEntry, "/usr/share/applications/display-im6.q16.desktop");
}
