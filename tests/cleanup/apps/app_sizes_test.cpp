#include "cleanup/apps/app_inventory.h"
#include "tests/support/fixture_registry.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::elfContent;
using corvalinth::testing::findAllocatedTotal;
using corvalinth::testing::TempFolder;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

class AppSizesTest : public TempHomeTest {};

std::int64_t allocated(const fs::path& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

// A Flatpak deploy as Flatpak lays it out: every file of the commit is a
// hard link into the installation's object store, and `current/active`
// leads to the commit's folder. Returns that folder.
fs::path deployFlatpak(const fs::path& installation, const std::string& id, int megabytes)
{
    const std::string commit = "4f1c0de5a7b9e2d3c4b5a6978877665544332211aabbccddeeff001122334455";
    const fs::path deploy = installation / "app" / id / "x86_64/stable" / commit;
    struct File {
        std::string relative;
        std::string content;
    };
    const File files[] = {
        {"metadata", "[Application]\nname=" + id + "\nruntime=org.acme.Platform/x86_64/1\n"},
        {"files/bin/" + id.substr(id.rfind('.') + 1), elfContent(std::size_t(megabytes) * 1'000'000 / 2)},
        {"files/share/" + id + "/data.pak", std::string(std::size_t(megabytes) * 1'000'000 / 2, 'd')},
        {"export/share/applications/" + id + ".desktop", desktopEntryText(id, "true", "X-Flatpak=" + id + "\n")},
    };
    int n = 0;
    for (const File& f : files) {
        const fs::path object = installation / "repo/objects" / ("a" + std::to_string(n)) / (commit + ".file");
        writeText(object, f.content);
        fs::create_directories((deploy / f.relative).parent_path());
        fs::create_hard_link(object, deploy / f.relative);
        ++n;
    }
    fs::create_directory_symlink(commit, installation / "app" / id / "x86_64/stable/active");
    fs::create_directory_symlink("x86_64/stable", installation / "app" / id / "current");
    // Flatpak exports the entry where the session's data folders find it.
    const fs::path exported = installation / "exports/share/applications" / (id + ".desktop");
    fs::create_directories(exported.parent_path());
    fs::create_symlink(deploy / "export/share/applications" / (id + ".desktop"), exported);
    return deploy;
}

// An installed app's row counts what moving it frees only when the program
// may move it. An app it never moves (a Flatpak or Snap app, a package, an
// entry of the system's, the program itself) frees nothing by a move, so
// its row shows what it takes on the disk, however its files are linked:
// Flatpak hard-links every deployed file into its object store, which would
// otherwise make a 4 MB app read a few bytes. An app of the user's that the
// program moves keeps counting only what the move frees.
TEST_F(AppSizesTest, AnAppTheProgramNeverMovesShowsItsInstalledSize)
{
    const TempFolder system;        // the system's data folders and programs
    const TempFolder systemFlatpak; // the system's Flatpak installation
    const TempFolder snaps;         // where snaps are mounted
    const TempFolder dpkg;          // the package database
    const fs::path userFlatpak = dataHome() / "flatpak";
    const fs::path downloads = home() / "Downloads";

    const fs::path atlas = deployFlatpak(userFlatpak, "org.acme.Atlas", 4);
    const fs::path globe = deployFlatpak(systemFlatpak.path(), "org.acme.Globe", 2);

    // A snap whose two kept revisions share their unchanged files.
    const fs::path inkpad = snaps.path() / "inkpad";
    writeText(inkpad / "11/bin/inkpad", elfContent(3'000'000));
    fs::create_directories(inkpad / "12/bin");
    fs::create_hard_link(inkpad / "11/bin/inkpad", inkpad / "12/bin/inkpad");
    writeText(inkpad / "12/meta/snap.yaml", "name: inkpad\nversion: 1.2\n");
    fs::create_directory_symlink("12", inkpad / "current");
    // Its command, as snapd links it to its own launcher.
    fs::create_directories(snaps.path() / "bin");
    fs::create_symlink("/bin/true", snaps.path() / "bin/inkpad");
    writeText(system.path() / "share/applications/inkpad_inkpad.desktop",
              desktopEntryText("Inkpad", (snaps.path() / "bin/inkpad").string(), "X-SnapInstanceName=inkpad\n"));

    // A package whose data file is also linked from another of its folders.
    const fs::path pkgEntry = system.path() / "share/applications/pkgview.desktop";
    const fs::path pkgProgram = system.path() / "bin/pkgview";
    const fs::path pkgData = system.path() / "share/pkgview/data.bin";
    writeText(pkgEntry, desktopEntryText("Package Viewer", pkgProgram.string()));
    writeText(pkgProgram, elfContent(1'000'000));
    ::chmod(pkgProgram.c_str(), 0755);
    writeFile(pkgData, 2'000'000);
    fs::create_directories(system.path() / "share/doc/pkgview");
    fs::create_hard_link(pkgData, system.path() / "share/doc/pkgview/data.bin");
    writeText(dpkg.path() / "status", "Package: pkgview\nStatus: install ok installed\nVersion: 2.1\n\n");
    writeText(dpkg.path() / "info/pkgview.list",
              pkgEntry.string() + "\n" + pkgProgram.string() + "\n" + pkgData.string() + "\n");

    // A program of the user's that an entry of the system's runs, kept as a
    // second link of a download.
    const fs::path viewer = home() / "Tools/viewer/viewer";
    writeText(downloads / "viewer", elfContent(1'500'000));
    fs::create_directories(viewer.parent_path());
    fs::create_hard_link(downloads / "viewer", viewer);
    writeText(system.path() / "share/applications/viewer.desktop", desktopEntryText("Viewer", viewer.string()));

    // The program itself, as an AppImage the user also keeps in Downloads.
    const fs::path self = home() / "Apps/Corvalinth.AppImage";
    writeText(downloads / "Corvalinth.AppImage", elfContent(1'200'000));
    fs::create_directories(self.parent_path());
    fs::create_hard_link(downloads / "Corvalinth.AppImage", self);
    writeText(dataHome() / "applications/com.vestrami.orbit.desktop", desktopEntryText("Corvalinth", self.string()));

    // AppImages of the user's: one also kept in Downloads, one alone.
    const fs::path linked = home() / "Apps/Linked.AppImage";
    writeText(downloads / "Linked.AppImage", elfContent(1'100'000));
    fs::create_hard_link(downloads / "Linked.AppImage", linked);
    writeText(dataHome() / "applications/linked.desktop", desktopEntryText("Linked", linked.string()));
    const fs::path alone = home() / "Apps/Alone.AppImage";
    writeText(alone, elfContent(900'000));
    writeText(dataHome() / "applications/alone.desktop", desktopEntryText("Alone", alone.string()));
    for (const fs::path& p : {viewer, self, linked, alone})
        ::chmod(p.c_str(), 0755);

    setenv("XDG_DATA_DIRS",
           ((userFlatpak / "exports/share").string() + ":" + (systemFlatpak.path() / "exports/share").string() + ":"
            + (system.path() / "share").string())
               .c_str(),
           1);
    auto where = corvalinth::testing::fixtureRegistry(home());
    where.flatpakInstallations.push_back(systemFlatpak.str());
    where.snapMountRoot = snaps.str();
    where.dpkgRoot = dpkg.str();
    AppInventory engine(AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit", "Vestrami",
                        [](const std::string&) { return false; });
    const auto inv = engine.scan({}).get();

    const std::int64_t packageBytes = allocated(pkgEntry) + allocated(pkgProgram) + allocated(pkgData);
    struct Case {
        const char* what;
        const char* bundleID;
        const char* source;
        bool moved;         // the program may move it
        std::int64_t shown; // what its row counts as the app
    };
    const Case cases[] = {
        {"a Flatpak app of the user's installation", "org.acme.Atlas", "flatpak", false,
         findAllocatedTotal(atlas).bytes},
        {"a Flatpak app of the system's installation", "org.acme.Globe", "flatpak", false,
         findAllocatedTotal(globe).bytes},
        {"a snap revision sharing files with the one before", "inkpad_inkpad", "snap", false,
         findAllocatedTotal(inkpad / "12").bytes},
        {"a package with a file linked twice", "pkgview", "package", false, packageBytes},
        {"the user's program run by an entry of the system's", "viewer", "user", false, allocated(viewer)},
        {"the program itself", "com.vestrami.orbit", "appImage", false, allocated(self)},
        {"an AppImage also kept in Downloads", "linked", "appImage", true, 0},
        {"an AppImage of its own", "alone", "appImage", true, allocated(alone)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstalledApp* app = nullptr;
        for (const auto& a : inv.apps)
            if (a.bundleID == c.bundleID)
                app = &a;
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->source, c.source);
        EXPECT_EQ(app->canBeRemoved(), c.moved);
        EXPECT_EQ(app->bundleSize, c.shown);
        if (!c.moved) {
            EXPECT_GT(app->bundleSize, 900'000);
        }
    }
}

} // namespace
