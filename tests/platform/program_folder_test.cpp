/*
 * Checks which folders count as a program's own and so must be held together, and which are shared
 * places where the user's files lie. Small trees are built in a temporary home, with the records
 * that launchers would leave there. The questions are then asked in three ways: from a path
 * upwards, from a folder's listing, and through ProgramPlaces, which gathers what the installed
 * apps and games record. Records are read from disk when the places are gathered, so a test has to
 * write its files first. Most tables pair folders that must be found with near misses that must
 * not.
 */
#include "platform/application_registry.h"
#include "platform/game_folders.h"
#include "platform/program_folder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/itch_database.h"
#include "tests/support/lutris_database.h"
#include "tests/support/test_home.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

class ProgramFolderTest : public TempHomeTest {};

TEST_F(ProgramFolderTest, AProgramsOwnFolderIsNeverASharedPlace)
{
    // Makes Downloads a user folder by configuration. A program lying directly in it then has no
    // folder of its own, while Downloads/game/run.sh still has Downloads/game.
    writeText(configHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    const std::string h = home().string();
    struct Case {
        std::string program;
        // Empty when the program lies in a shared place or its path names no folder at all.
        std::optional<std::string> folder;
    };
    // A program in a bin folder belongs to the folder above it: editor/bin/code gives editor. The
    // same step up from /opt/bin/tool arrives at /opt, which is shared, so the answer is none. A
    // bare name and an empty string have no folder to climb from.
    const Case cases[] = {
        {h + "/Apps/editor/code", h + "/Apps/editor"},
        {h + "/Apps/editor/bin/code", h + "/Apps/editor"},
        {h + "/Applications/tool/tool", h + "/Applications/tool"},
        {h + "/Downloads/game/run.sh", h + "/Downloads/game"},
        {h + "/Games/quake/quake", h + "/Games/quake"},
        {h + "/Games/run.sh", std::nullopt},
        {"/opt/editor/bin/editor", "/opt/editor"},
        {"/usr/share/editor/editor", "/usr/share/editor"},
        {h + "/Applications/tool.AppImage", std::nullopt},
        {h + "/tool", std::nullopt},
        {h + "/bin/tool", std::nullopt},
        {h + "/.local/bin/tool", std::nullopt},
        {h + "/.local/share/tool", std::nullopt},
        {h + "/Downloads/tool", std::nullopt},
        {"/usr/bin/python3", std::nullopt},
        {"/usr/local/bin/tool", std::nullopt},
        {"/opt/bin/tool", std::nullopt},
        {"/usr/games/tool", std::nullopt},
        {"/snap/bin/tool", std::nullopt},
        {"/bin/sh", std::nullopt},
        {"tool", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::programOwnFolder(c.program, h), c.folder) << c.program;
    // A home at "/" shares nothing of its own with a program below it.
    EXPECT_EQ(platform::programOwnFolder("/srv/app/app", "/"), std::optional<std::string>("/srv/app"));
}

// A home reached through a link (/home/me -> /var/home/me) gives its
// programs' real paths to whoever resolves them: their folders are still the
// home's shared places, never a program's own.
TEST_F(ProgramFolderTest, AProgramAtTheRealPlaceOfALinkedHomeOwnsNoSharedPlace)
{
    // Holds only the link. The real home stays where the fixture made it, so the same files can be
    // named by two paths.
    TempFolder elsewhere;
    const fs::path linkedHome = elsewhere.path() / "home";
    fs::create_directory_symlink(home(), linkedHome);
    pointEnvironmentAt(linkedHome);
    // Canonical because the temporary home may itself lie behind a link; the cases need the path
    // that a full resolution would give.
    const std::string real = fs::canonical(home()).string();
    // Built from the linked spelling alone, so it has to work out the home's real place itself to
    // recognise the paths that start with real.
    const platform::SharedPlaces shared(linkedHome.string());
    struct Case {
        std::string program;
        std::optional<std::string> folder;
    };
    // The answer keeps the spelling it was asked in: the editor asked for through the link is
    // given through the link, and the one asked for by its real path is given by that.
    const Case cases[] = {
        {real + "/bin/tool", std::nullopt},
        {real + "/tool", std::nullopt},
        {real + "/.local/bin/tool", std::nullopt},
        {real + "/.local/share/tool", std::nullopt},
        {real + "/Games/run.sh", std::nullopt},
        {real + "/Apps/editor/bin/code", real + "/Apps/editor"},
        {linkedHome.string() + "/bin/tool", std::nullopt},
        {linkedHome.string() + "/Apps/editor/code", linkedHome.string() + "/Apps/editor"},
    };
    // The overload taking ready-made shared places and the one taking the home as a string must
    // agree, so each case goes through both.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::programOwnFolder(c.program, shared), c.folder) << c.program;
        EXPECT_EQ(platform::programOwnFolder(c.program, linkedHome.string()), c.folder) << c.program;
    }
}

// The mark is a folder windows inside a folder drive_c, wherever the two lie; the prefix is the
// folder that holds drive_c.
TEST_F(ProgramFolderTest, AWinePrefixIsAnyFolderHoldingDriveCWindows)
{
    const fs::path game = home() / "Games" / "quest";
    fs::create_directories(game / "drive_c" / "windows" / "system32");
    writeFile(game / "drive_c" / "windows" / "system32" / "d3dcompiler_47.dll", 1000);
    // A drive_c without windows in it, which must not be enough.
    fs::create_directories(home() / "Games" / "notwine" / "drive_c" / "data");
    // A name that merely begins with drive_c, placed beside a real one. Comparing only the start
    // of the name would take paths in it for part of the prefix.
    fs::create_directories(home() / "Games" / "quest" / "drive_cx");
    const std::string g = game.string();
    struct Case {
        fs::path path;
        std::optional<std::string> prefix;
    };
    // Some paths here do not exist. The one under users/me is still placed, because the marks
    // above it are on disk, whereas nothing exists under "elsewhere" and the name drive_c in a
    // path proves nothing.
    const Case cases[] = {
        {game, g},
        {game / "drive_c", g},
        {game / "drive_c" / "windows" / "system32" / "d3dcompiler_47.dll", g},
        {game / "drive_c" / "users" / "me" / "file.txt", g},
        {game / "drive_cx", std::nullopt},
        {home() / "Games", std::nullopt},
        {home() / "Games" / "notwine" / "drive_c" / "data", std::nullopt},
        {home() / "elsewhere" / "drive_c" / "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::winePrefixHolding(c.path.string()), c.prefix) << c.path;
}

// Looked at from above, as a walk lists folders, a Wine prefix and a Steam
// library are known by the same marks as from a path inside them.
TEST_F(ProgramFolderTest, AListingShowsAWinePrefixOrASteamLibraryByTheSameMarks)
{
    using platform::ListedName;
    // Each entry is a name and whether it is a folder, so the cases need no files on disk. The
    // answer is the text describing what was found, or nothing.
    const struct {
        const char* what;
        std::string_view name;
        std::vector<ListedName> entries;
        std::optional<std::string> found;
    } cases[] = {
        {"a prefix's drive_c", "drive_c", {{"users", true}, {"windows", true}}, "a Wine prefix"},
        {"drive_c with a file named windows", "drive_c", {{"windows", false}}, std::nullopt},
        {"drive_c without windows", "drive_c", {{"users", true}}, std::nullopt},
        {"windows in a folder of another name", "drive_d", {{"windows", true}}, std::nullopt},
        {"a library's steamapps",
         "steamapps",
         {{"appmanifest_70.acf", false}, {"common", true}, {"workshop", true}},
         "a Steam library"},
        {"steamapps without a manifest", "steamapps", {{"common", true}, {"libraryfolders.vdf", false}}, std::nullopt},
        {"steamapps with manifests and no common", "steamapps", {{"appmanifest_70.acf", false}}, std::nullopt},
        {"a manifest named without its id", "steamapps", {{"appmanifest_.acf", false}, {"common", true}}, std::nullopt},
        {"a manifest that is a folder", "steamapps", {{"appmanifest_70.acf", true}, {"common", true}}, std::nullopt},
        {"manifests beside common in a folder of another name",
         "SteamLibrary",
         {{"appmanifest_70.acf", false}, {"common", true}},
         std::nullopt},
    };
    // No open folder is passed along: these two kinds must be told from the name and the listing
    // alone.
    for (const auto& c : cases)
        EXPECT_EQ(platform::programFolderByListing(c.name, c.entries), c.found) << c.what;
}

// An unpacked Electron-style app is a program's own folder by what it
// holds, with or without an entry: resources/app or resources/app.asar
// beside resource packs (*.pak) and a program. Asked from a path inside it
// (Duplicates, Developer Junk) and from its listing as a walk comes down to
// it (Apps & Leftovers), it gives one answer; near misses give none.
TEST_F(ProgramFolderTest, AnUnpackedElectronStyleAppIsKnownByWhatItHoldsFromBelowAndAbove)
{
    const fs::path h = home();
    // Writes a file and gives its owner every permission. The execute bit is what makes it count
    // as a program here; the near miss without a program writes its file with writeFile alone.
    auto program = [](const fs::path& file) {
        writeFile(file, 3000, 1);
        fs::permissions(file, fs::perms::owner_all);
    };
    // One layout on disk with the answer expected for it. build fills the folder it is given, and
    // the same layout is then asked about from inside, from the folder itself and from its
    // listing.
    struct Form {
        const char* what;
        fs::path folder;
        std::function<void(const fs::path&)> build;
        fs::path inside; // a path below the folder, relative to it
        bool app;
    };
    const std::vector<Form> forms = {
        {"an editor in ~/Apps with its app as a folder", h / "Apps/VSCode-linux-x64",
         [&](const fs::path& f) {
             // The three marks together: a program, resource packs beside it and the app under
             // resources. The asked path lies four levels below the folder, so the search must
             // climb past node_modules and resources without stopping there.
             program(f / "code");
             writeFile(f / "chrome_100_percent.pak", 2000, 2);
             writeFile(f / "resources.pak", 2100, 3);
             writeFile(f / "resources/app/node_modules/lib/index.js", 900, 4);
         },
         "resources/app/node_modules/lib/index.js", true},
        {"an app archive beside its unpacked modules, in Downloads", h / "Downloads/Foo-linux-x64",
         [&](const fs::path& f) {
             // The asked path runs through app.asar.unpacked, which is not itself the mark; the
             // archive app.asar next to it is.
             program(f / "foo");
             writeFile(f / "resources.pak", 2100, 3);
             writeFile(f / "resources/app.asar", 5000, 5);
             writeFile(f / "resources/app.asar.unpacked/node_modules/native/build/addon.node", 900, 6);
         },
         "resources/app.asar.unpacked/node_modules", true},
        {"Electron's own release", h / "Tools/electron-v30-linux-x64",
         [&](const fs::path& f) {
             // The release carries default_app.asar and neither app nor app.asar, and is still to
             // be recognised. The path asked about is in locales, a branch that does not pass
             // through resources at all.
             program(f / "electron");
             writeFile(f / "locales/en-US.pak", 700, 7);
             writeFile(f / "resources.pak", 2100, 3);
             writeFile(f / "resources/default_app.asar", 5000, 8);
         },
         "locales/en-US.pak", true},
        {"a resource pack directly in the app's folder", h / "opt-apps/Chat",
         [&](const fs::path& f) {
             // The pack's name is in capitals, so the .pak ending has to be matched without regard
             // to case.
             program(f / "chat");
             writeFile(f / "RESOURCES.PAK", 2100, 3);
             writeFile(f / "resources/app/package.json", 100, 9);
         },
         "RESOURCES.PAK", true},
        // Near misses.
        {"a project with resources and node_modules, no resource packs or program", h / "code/game-ui",
         [&](const fs::path& f) {
             // Resembles an app from a distance, with resources/app and node_modules, but two of
             // the three marks are absent.
             writeText(f / "package.json", "{}");
             writeFile(f / "resources/app/logo.bin", 900, 10);
             writeFile(f / "node_modules/lib/index.js", 900, 11);
         },
         "node_modules/lib/index.js", false},
        {"resources/app and a program, no resource packs", h / "Apps/editor",
         [&](const fs::path& f) {
             program(f / "code");
             writeFile(f / "resources/app/package.json", 100, 9);
         },
         "resources/app/package.json", false},
        {"resources/app and resource packs, no program", h / "Backups/Slack-copy",
         [&](const fs::path& f) {
             // The file has an app's usual name and place but was not made executable, as in a
             // copy that lost its permissions, so there is no program.
             writeFile(f / "slack", 3000, 12);
             writeFile(f / "resources.pak", 2100, 3);
             writeFile(f / "resources/app.asar", 5000, 13);
         },
         "resources/app.asar", false},
        {"a game's packs and program, resources without an app", h / "Games/quake",
         [&](const fs::path& f) {
             // Many games ship .pak files beside their program. What keeps this one from being
             // taken for an app is that resources holds neither an app folder nor an archive.
             program(f / "quake");
             writeFile(f / "pak0.pak", 2100, 14);
             writeFile(f / "resources/textures/wall.bin", 900, 15);
         },
         "resources/textures/wall.bin", false},
        {"resources/app that is a file", h / "Apps/odd",
         [&](const fs::path& f) {
             // Here app is a plain file. Checking only that the name resources/app exists would
             // accept it.
             program(f / "odd");
             writeFile(f / "resources.pak", 2100, 3);
             writeFile(f / "resources/app", 900, 16);
         },
         "resources/app", false},
    };
    for (const Form& form : forms)
        form.build(form.folder);
    // The forms reached through links: a link to an app's folder, and a
    // linked folder that holds one.
    fs::create_directory_symlink(h / "Apps/VSCode-linux-x64", h / "Apps/code-current");
    // The forms are on disk by now, so Apps and Downloads exist: the first has to be there to hold
    // a link, and the second link has real content to lead to.
    fs::create_directory_symlink(h / "Downloads", h / "Linked");

    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        // The folder itself for an app and nothing for a near miss, whichever path below it was
        // asked about.
        const std::optional<std::string> expected =
            form.app ? std::optional<std::string>(form.folder.string()) : std::nullopt;
        EXPECT_EQ(platform::unpackedAppHolding((form.folder / form.inside).string()), expected);
        EXPECT_EQ(platform::unpackedAppHolding(form.folder.string()), expected);
        // Places made without any installed app or record, so a yes can come only from what the
        // folder holds on disk.
        EXPECT_EQ(platform::ProgramPlaces().holds((form.folder / form.inside).string()), form.app);
        // From above: the folder's own listing, as a walk shows it.
        std::vector<std::string> names;
        // The names are collected before any entry is made and outlive the entries, so an entry
        // may hold a mere view of its name without a later push_back moving the text.
        std::vector<platform::ListedName> entries;
        for (const auto& e : fs::directory_iterator(form.folder))
            names.push_back(e.path().filename().string());
        for (const auto& name : names) {
            // Asks about the entry itself and does not follow a link, so a link to a folder is
            // listed neither as a folder nor as a program.
            const fs::file_status st = fs::symlink_status(form.folder / name);
            entries.push_back(
                {name, fs::is_directory(st),
                 fs::is_regular_file(st) && (st.permissions() & fs::perms::owner_exec) != fs::perms::none});
        }
        // The listing names resources but not what is in it; the open folder lets the function
        // look one level further. The assertion stops the test before a failed descriptor could be
        // used or closed.
        const int fd = ::open(form.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Only whether something was found is compared here, so the wording of the answer is left
        // open.
        EXPECT_EQ(platform::programFolderByListing(form.folder.filename().string(), entries, fd).has_value(), form.app);
        ::close(fd);
    }
    // Without a way to look into resources, a listing alone tells nothing.
    EXPECT_EQ(platform::programFolderByListing("VSCode-linux-x64",
                                               {{"code", false, true}, {"resources.pak", false}, {"resources", true}}),
              std::nullopt);
    // An app reached through a link is reported by the path used to reach it: Linked/Foo-linux-x64
    // and not Downloads/Foo-linux-x64. A link whose target merely holds an app somewhere below is
    // not one itself.
    const struct {
        const char* what;
        fs::path path;
        std::optional<std::string> app;
    } links[] = {
        {"a link to the app's folder", h / "Apps/code-current/resources/app/node_modules",
         (h / "Apps/code-current").string()},
        {"a linked folder holding the app", h / "Linked/Foo-linux-x64/resources/app.asar",
         (h / "Linked/Foo-linux-x64").string()},
        {"a linked folder holding no app", h / "Linked", std::nullopt},
    };
    for (const auto& l : links)
        EXPECT_EQ(platform::unpackedAppHolding(l.path.string()), l.app) << l.what;
}

// Games are installed programs too: every Steam library (the installation's
// own, those its libraryfolders.vdf lists, in the Flatpak's folder too, and
// any folder holding steamapps/common beside appmanifest files), and the
// folders Heroic, Lutris, the itch app and Minigalaxy record, and the
// folders GOG's installers make. Their game folders are held like a
// program's own; shared places a launcher's file names never are, nor a
// folder holding many games, nor a steamapps/common without manifests.
TEST_F(ProgramFolderTest, GamesThatStoresAndLaunchersInstalledAreProgramsOwnFolders)
{
    // Downloads becomes a shared place by this file, which matters below: one launcher record
    // names it as a game's folder and must not win.
    writeText(configHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    const fs::path h = home();
    const fs::path steam = dataHome() / "Steam";
    const fs::path listed = h / "Games/SteamLibrary";
    const fs::path flatpakSteam = h / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
    const fs::path unlisted = h / "Drive/Library";
    // The list names the installation itself and one further library. The apps block between the
    // two paths is a nested level that has to be passed over for the second path to be found.
    writeText(steam / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string()
                  + "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"440\"\t\t\"123\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\""
                  + listed.string() + "\"\n\t}\n}\n");
    // The installation's own library also has a manifest; the listed library gets none, so it must
    // be known from the list alone.
    writeText(steam / "steamapps/appmanifest_440.acf", "\"AppState\" {}\n");
    // A list with no entries: the library inside the Flatpak's own installation has to count
    // without being named.
    writeText(flatpakSteam / "steamapps/libraryfolders.vdf", "\"libraryfolders\" { }\n");
    // No list mentions this library, so the manifest beside common is the only thing that gives it
    // away.
    writeText(unlisted / "steamapps/appmanifest_70.acf", "\"AppState\" {}\n");
    // Heroic's three stores and a sideloaded game; one file cut short.
    const fs::path heroic = configHome() / "heroic";
    // The second record claims the home itself as a game's folder. It must be dropped, or each
    // file of the user would count as part of a game.
    writeText(heroic / "legendaryConfig/legendary/installed.json",
              "{\"Quail\": {\"app_name\": \"Quail\", \"install_path\": \"" + (h / "Games/Heroic/EpicGame").string()
                  + "\", \"executable\": \"Game.exe\"}, \"Home\": {\"install_path\": \"" + h.string() + "\"}}");
    // This store keeps its records in a list under "installed", and its second record names
    // Downloads, a shared place that must add nothing.
    writeText(heroic / "gog_store/installed.json", "{\"installed\": [{\"platform\": \"windows\", \"install_path\": \""
                                                       + (h / "Games/Heroic/GogGame").string()
                                                       + "\", \"install_size\": \"1 GB\"}, {\"install_path\": \""
                                                       + (h / "Downloads").string() + "\"}]}");
    // The text breaks off in the middle of a record, with no closing brackets. The path before the
    // break must still be used, so AmazonGame is expected among the games.
    writeText(heroic / "nile_config/nile/installed.json",
              "[{\"id\": \"amzn1\", \"path\": \"" + (h / "Games/Heroic/AmazonGame").string() + "\", \"size\": 12");
    // A sideloaded game records its program and not its folder, so the folder is worked out from
    // it: Side/Cave/cave.exe gives Side/Cave.
    writeText(heroic / "sideload_apps/library.json",
              "{\"games\": [{\"app_name\": \"x\", \"install\": {\"executable\": \""
                  + (h / "Games/Side/Cave/cave.exe").string() + "\"}}]}");
    // Lutris, in its data folder and its older config folder.
    writeText(dataHome() / "lutris/games/quake-1.yml",
              "game:\n  exe: " + (h / "Games/quake/bin/quake").string() + "\n  args: -fullscreen\nsystem: {}\n");
    // Values may be quoted either way, and ~ means the home, so the working_dir gives Games/doom.
    // The exe at the end stands under system and not under game, so Games/not-a-game must not be
    // held.
    writeText(configHome() / "lutris/games/doom-2.yml", "game:\n  prefix: '" + (h / "Games/doom-prefix").string()
                                                            + "'\n  working_dir: \"~/Games/doom\"\nwine:\n"
                                                              "  version: lutris-7\nsystem:\n  exe: "
                                                            + (h / "Games/not-a-game/tool").string() + "\n");
    // The home again, this time with a slash at its end; the spelling must not hide that it is a
    // shared place.
    writeText(dataHome() / "lutris/games/loose.yml", "game:\n  working_dir: " + h.string() + "/\n");
    // The itch app: a location of its own and a custom folder in its
    // database, a game in its default location, natively and as a Flatpak.
    runSql(configHome() / "itch/db/butler.db",
           kItchInstallTables + std::string("INSERT INTO install_locations (id, path) VALUES ('disk', ")
               + sqlText((h / "Stuff/itch-games").string()) + "), ('home', " + sqlText(h.string())
               + ");INSERT INTO caves (id, install_location_id, install_folder_name, custom_install_folder) VALUES "
                 "('c1', 'disk', 'overland', NULL), ('c2', 'disk', NULL, "
               + sqlText((h / "Elsewhere/hike").string()) + "), ('c3', 'home', 'Downloads', NULL)");
    // Minigalaxy: its own install dir, the home as a Flatpak's (where only
    // what a GOG installer made counts), and ~/GOG Games by default.
    writeText(configHome() / "minigalaxy/config.json", "{\"lang\": \"en\", \"install_dir\": \""
                                                           + (h / "MiniGames").string()
                                                           + "/\", \"keep_installers\": false}");
    // Taking each folder of this install dir for a game would claim notes, Downloads and the rest
    // of the home. Of what lies in it, Epsilon counts because of the files written next.
    writeText(h / ".var/app/io.github.sharkwouter.Minigalaxy/config/minigalaxy/config.json",
              "{\"install_dir\": \"" + h.string() + "\"}");
    // One lies in ~/Games and one directly in the home, and no launcher record names either. The
    // pair of files gameinfo and start.sh is their only mark.
    const fs::path gogInstalled[] = {h / "Games/Zeta", h / "Epsilon"};
    for (const auto& folder : gogInstalled) {
        writeText(folder / "gameinfo", "Zeta\n1.0\n");
        writeText(folder / "start.sh", "#!/bin/bash\n");
    }
    // This folder and the next have one file of the pair each, which shows that neither is enough
    // alone.
    writeText(h / "Games/half/gameinfo", "Half\n"); // no start.sh
    writeText(h / "Games/start-only/start.sh", "#!/bin/bash\n");

    // One folder or more for each source written above. Those under itch/apps and GOG Games have
    // no record at all and are found by lying in a launcher's default location.
    const fs::path gameFolders[] = {
        steam / "steamapps/common/Portal",
        listed / "steamapps/common/Quest",
        flatpakSteam / "steamapps/common/Racer",
        unlisted / "steamapps/common/Arena",
        h / "Games/Heroic/EpicGame",
        h / "Games/Heroic/GogGame",
        h / "Games/Heroic/AmazonGame",
        h / "Games/Side/Cave",
        h / "Games/quake",
        h / "Games/doom-prefix",
        h / "Games/doom",
        h / "Stuff/itch-games/overland",
        h / "Elsewhere/hike",
        configHome() / "itch/apps/Overland 2",
        h / ".var/app/io.itch.itch/config/itch/apps/flat-game",
        h / "MiniGames/Gamma",
        h / "GOG Games/Delta",
        h / "Games/Zeta",
        h / "Epsilon",
    };
    // Creates the folders as well as a file in them. The places are gathered afterwards, so they
    // see the folders on disk.
    for (const auto& folder : gameFolders)
        writeFile(folder / "data/shared.pak", 1000);
    // The same file name as in the games, so that only the place can make the difference. Several
    // lie directly in a folder that holds games: the games below it are held, but the folder
    // itself is not.
    const fs::path elsewhere[] = {
        h / "notes/shared.pak",
        h / "Downloads/shared.pak",
        h / "Games/not-a-game/shared.pak",
        h / "Backup/steamapps/common/Old/shared.pak", // no manifests beside it
        h / "Games/other/shared.pak",
        h / "Stuff/itch-games/shared.pak", // a location holds many games
        configHome() / "itch/apps/shared.pak",
        h / "MiniGames/shared.pak",
        h / "GOG Games/shared.pak",
        h / "Games/half/shared.pak",
        h / "Games/start-only/shared.pak",
    };
    for (const auto& file : elsewhere)
        writeFile(file, 1000);

    // Reads the environment that the fixture points at the temporary home, and has to come after
    // the last of the files above, since the answer reflects what was on disk at this moment.
    const auto places =
        platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), h.string());
    // Asked two levels below the folder, so a game holds its whole tree and not just its direct
    // entries.
    for (const auto& folder : gameFolders)
        EXPECT_TRUE(places.holds((folder / "data/shared.pak").string())) << folder;
    for (const auto& file : elsewhere)
        EXPECT_FALSE(places.holds(file.string())) << file;
}

// A launcher may record a link where it installed a game, and a link can
// lead to a shared place: the home, ~/Games, an XDG folder, however it is
// reached (a relative link, a link to a link, a shared place that is itself
// a link to another disk, a home reached through a link). Such a record
// adds nothing: the user's own files there stay plain. One row per launcher
// record; each also names a real game, held, so the row shows the record
// was read. The table runs with the home as it is and through a link.
TEST_F(ProgramFolderTest, ALauncherRecordThatIsALinkToASharedPlaceAddsNothing)
{
    const fs::path h = home();
    // Documents is a plain folder and Music will be a link, so both kinds of configured user
    // folder are covered.
    writeText(configHome() / "user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
    fs::create_directories(h / "Disk/Music");
    fs::create_directory_symlink(h / "Disk/Music", h / "Music"); // a user folder kept on another disk
    fs::create_directories(h / "Games");
    fs::create_directories(h / "Stuff");
    // One half of the link to a link used by the GOG Games case: Chain leads here, and this leads
    // on to ~/Games.
    fs::create_directory_symlink(h / "Games", h / "Stuff/to-games");
    // Where the user's own files really are: where a scan finds them.
    const fs::path plain[] = {h / "notes/mine.txt", h / "Games/roms/mine.txt", h / "Documents/letters/mine.txt",
                              h / "Disk/Music/album/song.txt", dataHome() / "tool/mine.txt"};
    for (const auto& file : plain)
        writeText(file, "mine\n");
    // Everything the cases write as records or as default game locations. It is removed after each
    // case, so that a record left from an earlier one cannot hold the real game and hide that the
    // present one was not read.
    const fs::path launcherFiles[] = {configHome() / "heroic",     configHome() / "legendary",
                                      dataHome() / "lutris",       configHome() / "itch",
                                      configHome() / "minigalaxy", h / "GOG Games",
                                      dataHome() / "Steam",        h / "Drive"};
    TempFolder elsewhere;
    const fs::path linkedHome = elsewhere.path() / "home";
    fs::create_directory_symlink(h, linkedHome);

    // The table is built anew in each round, so its paths and records are spelled through the home
    // of that round, while h and plain keep the real spelling.
    for (const fs::path& hh : {h, linkedHome}) {
        pointEnvironmentAt(hh);
        const fs::path data = hh / ".local/share", config = hh / ".config";
        // Only adds the quotes and escapes nothing, so it suits paths without quotes or
        // backslashes.
        auto json = [](const fs::path& path) { return "\"" + path.string() + "\""; };
        auto heroic = [&](const char* file, const std::string& text) { writeText(config / "heroic" / file, text); };
        // Writes two records, the doubtful folder first and the real game second. A reader that
        // gave up at the first one would fail the check on the game.
        auto epic = [&](const fs::path& recorded, const fs::path& game) {
            heroic("legendaryConfig/legendary/installed.json", "{\"A\": {\"install_path\": " + json(recorded)
                                                                   + "}, \"B\": {\"install_path\": " + json(game)
                                                                   + "}}");
        };
        auto lutrisGame = [&](const std::string& game) { writeText(data / "lutris/games/game-1.yml", game); };
        // Both arguments are ready-made SQL tuples, already in brackets and quoted, and are put
        // straight after VALUES.
        auto itch = [&](const std::string& locations, const std::string& caves) {
            runSql(config / "itch/db/butler.db",
                   kItchInstallTables + std::string("INSERT INTO install_locations (id, path) VALUES ") + locations
                       + ";INSERT INTO caves (id, install_location_id, install_folder_name, custom_install_folder) "
                         "VALUES "
                       + caves);
        };
        // One launcher record and the two folders it leads to: target must add nothing, while game
        // must be held.
        struct Case {
            const char* what;
            fs::path link;   // none: the record names the target itself
            fs::path target; // as the link holds it
            fs::path game;   // a real game the same record names
            // Receives the link, or the target when the case has no link, and the real game. Cases
            // whose launcher lists a folder by itself ignore the arguments and may write nothing.
            std::function<void(const fs::path& recorded, const fs::path& game)> record; // writes the record
        };
        const Case cases[] = {
            {"Heroic (Epic): an install_path that is a link to the home", hh / "Games/Heroic/All", hh,
             hh / "Games/Heroic/Epic", epic},
            {"Heroic (Epic): an install_path that is the home's real place, no link",
             {},
             fs::canonical(hh),
             hh / "Games/Heroic/Epic",
             epic},
            {"Heroic (Epic): an install_path that is the real place of a user folder kept on another disk",
             {},
             hh / "Disk/Music",
             hh / "Games/Heroic/Epic",
             epic},
            {"Heroic (GOG): an install_path that is a link to ~/Games", hh / "Games/Heroic/Library", hh / "Games",
             hh / "Games/Heroic/Gog",
             [&](const fs::path& link, const fs::path& game) {
                 heroic("gog_store/installed.json", "{\"installed\": [{\"install_path\": " + json(link)
                                                        + "}, {\"install_path\": " + json(game) + "}]}");
             }},
            {"Heroic (Amazon): a path that is a link to an XDG folder", hh / "Games/Heroic/Docs", hh / "Documents",
             hh / "Games/Heroic/Amazon",
             [&](const fs::path& link, const fs::path& game) {
                 heroic("nile_config/nile/installed.json",
                        "[{\"path\": " + json(link) + "}, {\"path\": " + json(game) + "}]");
             }},
            {"Heroic sideloaded: a program in a link to the home", hh / "Games/Side/Home", hh, hh / "Games/Side/Real",
             [&](const fs::path& link, const fs::path& game) {
                 // The records name programs, so the folder is derived first: run.exe inside the
                 // link gives the link, and only resolving that shows the home.
                 heroic("sideload_apps/library.json",
                        "{\"games\": [{\"install\": {\"executable\": " + json(link / "run.exe")
                            + "}}, {\"install\": {\"executable\": " + json(game / "game.exe") + "}}]}");
             }},
            {"legendary: an install_path that is a link to the data folder", hh / "Games/Legendary/Data", data,
             hh / "Games/Legendary/Real",
             [&](const fs::path& link, const fs::path& game) {
                 writeText(config / "legendary/installed.json", "{\"A\": {\"install_path\": " + json(link)
                                                                    + "}, \"B\": {\"install_path\": " + json(game)
                                                                    + "}}");
             }},
            {"Lutris game file: a working_dir that is a link to the home", hh / "Games/lutris-home", hh,
             hh / "Games/LutrisReal",
             [&](const fs::path& link, const fs::path& game) {
                 // The exe leads to the real game by way of its bin folder, while working_dir
                 // names the link, so one file yields both a folder to keep and one to drop.
                 lutrisGame("game:\n  exe: " + (game / "bin/game").string() + "\n  working_dir: " + link.string()
                            + "\n");
             }},
            {"Lutris game file: a prefix that is a link to a user folder kept on another disk",
             hh / "Games/lutris-music", hh / "Music", hh / "Games/LutrisReal",
             [&](const fs::path& link, const fs::path& game) {
                 lutrisGame("game:\n  prefix: " + link.string() + "\n  working_dir: " + game.string() + "\n");
             }},
            {"Lutris game file: a program in bin/ of a link to ~/Games", hh / "Apps/lutris-games", hh / "Games",
             hh / "Games/LutrisReal",
             [&](const fs::path& link, const fs::path& game) {
                 // The step up from bin arrives at the link itself, which lies in Apps and looks
                 // like a program's own folder until it is resolved to ~/Games.
                 lutrisGame("game:\n  exe: " + (link / "bin/game").string() + "\n  prefix: " + game.string() + "\n");
             }},
            {"Lutris database: a game's directory that is a link to the home", hh / "Games/pga-home", hh,
             hh / "Games/PgaReal",
             [&](const fs::path& link, const fs::path& game) {
                 // Both rows are marked as installed, so it is the folder and not the state of the
                 // game that separates them.
                 runSql(
                     data / "lutris/pga.db",
                     kLutrisGamesTable
                         + std::string("INSERT INTO games (runner, directory, installed, configpath) VALUES ('wine', ")
                         + sqlText(link.string()) + ", 1, 'a-1'), ('wine', " + sqlText(game.string()) + ", 1, 'b-2');");
             }},
            {"itch database: a cave's own folder that is a link to the home", hh / "Stuff/cave-home", hh,
             hh / "Stuff/itch/real",
             [&](const fs::path& link, const fs::path&) {
                 // The real game is not named in full: location Stuff/itch and name 'real' give
                 // Stuff/itch/real, which is the game of this case, so the second argument is not
                 // needed.
                 itch("('disk', " + sqlText((hh / "Stuff/itch").string()) + ")",
                      "('c1', 'disk', NULL, " + sqlText(link.string()) + "), ('c2', 'disk', 'real', NULL)");
             }},
            {"itch database: a location that is a link to the home, a cave named like a user folder", hh / "Stuff/loc",
             hh, hh / "Stuff/itch/real",
             [&](const fs::path& link, const fs::path& game) {
                 // Here the link is the location and not the game's folder. Joined with the cave's
                 // name it gives Stuff/loc/Documents, which is no link by its last part but is
                 // really the user's Documents.
                 itch("('home', " + sqlText(link.string()) + "), ('disk', " + sqlText((hh / "Stuff/itch").string())
                          + ")",
                      "('c1', 'home', 'Documents', NULL), ('c2', 'disk', NULL, " + sqlText(game.string()) + ")");
             }},
            {"itch default location: a folder of apps/ that is a relative link to the home",
             config / "itch/apps/Linked", "../../..", config / "itch/apps/Real",
             [&](const fs::path&, const fs::path&) {}},
            {"Minigalaxy: a folder of its install dir that is a link to the home", hh / "MiniGames/Home", hh,
             hh / "MiniGames/Real",
             [&](const fs::path&, const fs::path&) {
                 writeText(config / "minigalaxy/config.json", "{\"install_dir\": " + json(hh / "MiniGames") + "}");
             }},
            {"~/GOG Games: a folder that is a link to a link to ~/Games", hh / "GOG Games/Chain", hh / "Stuff/to-games",
             hh / "GOG Games/Real", [&](const fs::path&, const fs::path&) {}},
            {"Steam: a listed library whose steamapps/common is a link to ~/Games",
             hh / "Drive/SteamLib/steamapps/common", hh / "Games", data / "Steam/steamapps/common/Real",
             [&](const fs::path&, const fs::path&) {
                 // The library's path is an ordinary folder; only its steamapps/common is a link.
                 // The real game lies in the installation's own library, which is read in the same
                 // pass.
                 writeText(data / "Steam/steamapps/libraryfolders.vdf",
                           "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (hh / "Drive/SteamLib").string()
                               + "\"\n\t}\n}\n");
             }},
        };
        for (const Case& c : cases) {
            const std::string where = std::string(c.what) + (hh == h ? "" : ", the home through a link");
            // Must exist before the check below, because fs::canonical throws for a path that does
            // not.
            writeFile(c.game / "data/shared.pak", 1000);
            if (!c.link.empty()) {
                fs::create_directories(c.link.parent_path());
                // The target is stored as written, and a relative one is resolved from the link's
                // own folder: from .config/itch/apps, "../../.." goes through itch and .config to
                // the home.
                fs::create_directory_symlink(c.target, c.link);
            }
            c.record(c.link.empty() ? c.target : c.link, c.game);
            const auto places =
                platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), hh.string());
            // Asked by the real path even when the record was spelled through the linked home, so
            // the places must know a game by where it really lies.
            EXPECT_TRUE(places.holds((fs::canonical(c.game) / "data/shared.pak").string()))
                << where << ": the record was not read";
            // Checked after every record, not only for the folder that the case aims at, so a link
            // that opens the wrong shared place is noticed too.
            for (const auto& file : plain)
                EXPECT_FALSE(places.holds(file.string())) << where << ": " << file;
            // Removes the link and not what it leads to, which is often the home or ~/Games. It
            // must be gone before the next round makes a link at the same path.
            if (!c.link.empty())
                fs::remove(c.link);
            // remove_all does not follow links either: a link inside one of these folders is
            // deleted, and the files behind it stay.
            for (const auto& files : launcherFiles)
                fs::remove_all(files);
        }
    }
    // Points the environment back at the real home, since the link belongs to a local TempFolder.
    pointEnvironmentAt(h);
}

// Minigalaxy's install dir holds only games, so each of its folders is a
// game's; but when it names a shared place, however written, its folders
// are the user's own, and only what a GOG installer made there counts.
TEST_F(ProgramFolderTest, AMinigalaxyInstallDirInASharedPlaceHoldsOnlyWhatGogInstallersMade)
{
    writeText(configHome() / "user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
    const fs::path h = home();
    // Three games with the pair of files that marks an installer's work: one in the home, one in a
    // user folder and one in ~/Games. Which of the first two is found depends on the install dir.
    for (const fs::path& folder : {h / "Epsilon", h / "Documents/Manual Game", h / "Games/Zeta"}) {
        writeText(folder / "gameinfo", "Game\n1.0\n");
        writeText(folder / "start.sh", "#!/bin/bash\n");
    }
    // Ordinary folders lying in each of the shared places that the cases name. Listing the install
    // dir without checking what it is would return them as games.
    const fs::path plain[] = {h / "notes",         h / "Documents/letters", h / "Games/roms",
                              dataHome() / "tool", h / ".config/tool",      h / "Store/Music/album"};
    for (const auto& folder : plain)
        writeText(folder / "file.txt", "mine\n");
    // A link inside the home leading back to it, so the install dir can be the home without
    // looking like it.
    fs::create_directory_symlink(h, h / "Disk");
    // The music folder is kept elsewhere, and reached through a link of its own.
    fs::create_directory_symlink(h / "Store/Music", h / "Music");
    // A chain of two links: Tunes leads to Music and that to Store/Music. Resolving one step shows
    // the user folder's name, and resolving both shows where it really is.
    fs::create_directory_symlink(h / "Music", h / "Tunes");
    struct Case {
        // Kept as text and written to the file unchanged, because a path object could lose the
        // point of spellings such as the trailing slash.
        std::string installDir;
        std::vector<fs::path> games; // besides ~/Games/Zeta, always there
    };
    // The path through Stuff/.. names the home although Stuff is not created here, and its game is
    // still expected under the plain spelling. Through the link Disk, however, the game is
    // expected as Disk/Epsilon: links are looked through to judge the folder, but the recorded
    // path is kept in the answer.
    const Case cases[] = {
        {h.string(), {h / "Epsilon"}},
        {h.string() + "/", {h / "Epsilon"}},
        {h.string() + "/./Stuff/..", {h / "Epsilon"}},
        {(h / "Disk").string(), {h / "Disk/Epsilon"}}, // a link to the home
        {(h / "Documents").string(), {h / "Documents/Manual Game"}},
        {(h / "Tunes").string(), {}},       // a link to a user folder kept elsewhere
        {(h / "Store/Music").string(), {}}, // that folder's real place
        {(h / "Games").string(), {}},
        {dataHome().string(), {}},
        {configHome().string(), {}},
        {"/", {}},
    };
    for (const auto& c : cases) {
        // Replaces the whole file, so each case has a single install dir and nothing carries over
        // from the one before.
        writeText(configHome() / "minigalaxy/config.json", "{\"install_dir\": \"" + c.installDir + "\"}");
        const auto found = platform::installedGameFolders(h.string());
        for (const auto& folder : plain)
            EXPECT_EQ(std::count(found.begin(), found.end(), folder.string()), 0) << c.installDir << " " << folder;
        // Exactly one, so a folder found twice fails as well. With ~/Games as the install dir,
        // Zeta can be met both by the setting and by the usual search of ~/Games, and must still
        // be listed once.
        EXPECT_EQ(std::count(found.begin(), found.end(), (h / "Games/Zeta").string()), 1) << c.installDir;
        for (const auto& game : c.games)
            EXPECT_EQ(std::count(found.begin(), found.end(), game.string()), 1) << c.installDir << " " << game;
    }
}

// Lutris's database records each game's folder: an installed game's is
// held (node_modules and copies in it with it) in the native and the
// Flatpak database alike, and a game file's relative exe lies in it. An
// uninstalled game's folder is not, nor a folder that is a shared place, nor
// anything when the database cannot be read.
TEST_F(ProgramFolderTest, TheFoldersLutrisRecordsForItsInstalledGamesArePrograms)
{
    writeText(configHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    const fs::path h = home();
    // Builds the SQL for a whole database: the table first, then one INSERT for each game. The
    // number is the installed column, and the last text is the name that ties a row to its game
    // file.
    auto rows = [](std::initializer_list<std::tuple<fs::path, int, const char*>> games) {
        std::string sql = kLutrisGamesTable;
        for (const auto& [directory, installed, configpath] : games)
            sql += "INSERT INTO games (runner, directory, installed, configpath) VALUES ('wine', "
                   + sqlText(directory.string()) + ", " + std::to_string(installed) + ", " + sqlText(configpath) + ");";
        return sql;
    };
    // The last four rows are marked as installed but name shared places, so they must add nothing
    // by themselves. The row with through-link ends in a slash and names a link to an ordinary
    // folder, which is allowed.
    runSql(dataHome() / "lutris/pga.db", rows({
                                             {h / "Games/quake", 1, "quake-1"},
                                             {h / "Games/uninstalled", 0, "uninstalled-2"},
                                             {h / "Games/through-link/", 1, "link-3"},
                                             {h / "Games", 1, "cave-4"},
                                             {h, 1, "home-5"},
                                             {h / "Downloads", 1, "downloads-6"},
                                             {dataHome(), 1, "data-7"},
                                         }));
    // The row cave-4 has the shared ~/Games as its directory, yet it is of use here: the relative
    // exe is joined to it, giving Games/cave/bin/cave, and the step up from bin makes Games/cave
    // the game's own folder.
    writeText(dataHome() / "lutris/games/cave-4.yml", "game:\n  exe: cave/bin/cave\n");
    // A second database, in the Flatpak's data folder, with a game that the first does not know.
    // It is used again at the end.
    runSql(h / ".var/app/net.lutris.Lutris/data/lutris/pga.db", rows({{h / "Games/flatpak", 1, "flatpak-8"}}));
    fs::create_directories(h / "Disk/linked");
    fs::create_directories(h / "Games");
    // Both spellings are expected to be held later: the link as recorded, and Disk/linked, where
    // the files really are.
    fs::create_directory_symlink(h / "Disk/linked", h / "Games/through-link");

    const fs::path held[] = {h / "Games/quake", h / "Games/cave", h / "Games/flatpak", h / "Games/through-link",
                             h / "Disk/linked"};
    for (const auto& folder : held) {
        writeFile(folder / "data/shared.pak", 1000);
        // node_modules is asked about by itself below, since a folder that looks like a
        // developer's leftovers must be left to the game it belongs to.
        writeFile(folder / "ui/node_modules/lib/index.js", 1000);
    }
    // These cover a row marked as not installed, a neighbour of the games and files in the shared
    // places that were recorded as game folders.
    const fs::path notHeld[] = {h / "Games/uninstalled/data/shared.pak", h / "Games/other/shared.pak",
                                h / "notes/shared.pak", h / "Downloads/shared.pak", dataHome() / "tool/shared.pak"};
    for (const auto& file : notHeld)
        writeFile(file, 1000);

    const auto places =
        platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), h.string());
    for (const auto& folder : held) {
        EXPECT_TRUE(places.holds((folder / "data/shared.pak").string())) << folder;
        EXPECT_TRUE(places.holds((folder / "ui/node_modules").string())) << folder;
    }
    for (const auto& file : notHeld)
        EXPECT_FALSE(places.holds(file.string())) << file;

    // Unreadable (here, not SQLite at all), the database adds nothing and
    // the game files are still read.
    writeText(dataHome() / "lutris/pga.db", "not a database");
    // Gathered afresh: the places built earlier reflect the database as it was then.
    const auto without =
        platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), h.string());
    // Only the overwritten database knew quake, so it is no longer held. The Flatpak's game still
    // is, which shows that one unreadable database does not stop the other from being read.
    EXPECT_FALSE(without.holds((h / "Games/quake/data/shared.pak").string()));
    EXPECT_TRUE(without.holds((h / "Games/flatpak/data/shared.pak").string()));
}

} // namespace
