// Reading the itch app's database of its games: where each cave's folder
// is, the schemas the database may come in, and files that are no database.
// The reading never writes and never makes a file beside the database.
#include "platform/itch_database.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/itch_database.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

using Paths = std::vector<std::string>;

// Lists a folder one level deep, by file name only. A set has no regard for the order in which the
// directory is read, so two snapshots taken at different times compare with ==. Sizes and contents
// are not part of the comparison.
std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ItchDatabaseTest : public TempHomeTest {};

TEST_F(ItchDatabaseTest, EachCavesFolderInItsLocationOrWhereTheUserPutIt)
{
    // The three paths differ in how they end, which tests the joining: '/mnt/itch/' with
    // 'a-short-hike' must give "/mnt/itch/a-short-hike" and '/' with 'top' must give "/top", each
    // with a single slash between them.
    const std::string locations = "INSERT INTO install_locations (id, path) VALUES ('appdata', '/h/.config/itch/apps'),"
                                  "('disk', '/mnt/itch/'), ('root', '/');";
    // Ends at VALUES so that a row of the table only adds its tuples, in this column order: the
    // last two are the folder's name inside the location and the custom folder.
    const std::string cave =
        "INSERT INTO caves (id, game_id, install_location_id, install_folder_name, custom_install_folder) VALUES ";
    // The trailing members have defaults, so a row names them only when they differ. A row that
    // sets rowCap must also spell out error, because aggregate initialisation goes by position.
    struct Case {
        const char* what;
        std::string sql;
        Paths folders;
        bool error = false;
        std::size_t rowCap = platform::kItchCaveRowCap;
    };
    // Folders are compared as a vector, so they must come in the order of the rows. The cap counts
    // rows read and not folders found: with 3, 'one' and 'three' are returned, the second row uses
    // up a place although it names no folder, and 'four' is left out. The path that is too long
    // has 4201 characters, as hex() writes two for each of the 2100 bytes after the slash.
    const Case cases[] = {
        {"a folder in its location; a custom folder wins over it",
         kItchInstallTables + locations + cave
             + "('c1', 1, 'appdata', 'overland', NULL), ('c2', 2, 'disk', 'a-short-hike', ''),"
               "('c3', 3, 'disk', 'celeste', '/games/Celeste'), ('c4', 4, NULL, NULL, '/games/custom-only'),"
               "('c5', 5, 'root', 'top', NULL)",
         {"/h/.config/itch/apps/overland", "/mnt/itch/a-short-hike", "/games/Celeste", "/games/custom-only", "/top"}},
        {"a location alone is no game's folder: no name, a missing location, a name leading out of it",
         kItchInstallTables + locations + cave
             + "('n1', 1, 'disk', NULL, NULL), ('n2', 2, 'disk', '', NULL), ('n3', 3, 'gone', 'lost', NULL),"
               "('n4', 4, NULL, 'nowhere', NULL), ('n5', 5, 'disk', '..', NULL), ('n6', 6, 'disk', '.', NULL),"
               "('n7', 7, 'disk', 'a/b', NULL)",
         {}},
        {"names are bytes, not necessarily UTF-8",
         kItchInstallTables + locations + cave
             + "('b1', 1, 'disk', CAST(X'6361FF66E9' AS TEXT), NULL), ('b2', 2, NULL, NULL, X'2F672F626C6F62')",
         {"/mnt/itch/ca\xff"
          "f\xe9",
          "/g/blob"}},
        {"values that are no path: too long, holding a NUL",
         kItchInstallTables + locations + cave
             + "('l', 1, 'disk', NULL, '/' || hex(zeroblob(2100))), ('z', 2, 'disk', NULL, CAST(X'2F67002F78' AS "
               "TEXT))",
         {}},
        {"no locations table: only custom folders are known",
         "CREATE TABLE caves (id TEXT, install_location_id TEXT, install_folder_name TEXT, custom_install_folder TEXT);"
         "INSERT INTO caves VALUES ('a', 'disk', 'inloc', NULL), ('b', 'disk', 'x', '/games/custom')",
         {"/games/custom"}},
        {"a locations table without its path",
         "CREATE TABLE install_locations (id TEXT PRIMARY KEY, label TEXT);"
         "CREATE TABLE caves (id TEXT, install_location_id TEXT, install_folder_name TEXT, custom_install_folder TEXT);"
         "INSERT INTO install_locations VALUES ('disk', '/mnt/itch');"
         "INSERT INTO caves VALUES ('a', 'disk', 'inloc', NULL), ('b', 'disk', 'x', '/games/custom')",
         {"/games/custom"}},
        {"an older caves table without custom folders, names in capitals",
         "CREATE TABLE INSTALL_LOCATIONS (ID TEXT PRIMARY KEY, PATH TEXT);"
         "CREATE TABLE CAVES (ID TEXT, INSTALL_LOCATION_ID TEXT, INSTALL_FOLDER_NAME TEXT);"
         "INSERT INTO INSTALL_LOCATIONS VALUES ('disk', '/mnt/itch');"
         "INSERT INTO CAVES VALUES ('a', 'disk', 'old'), ('b', 'gone', 'lost')",
         {"/mnt/itch/old"}},
        {"rows past the cap are not read",
         kItchInstallTables + locations + cave
             + "('1', 1, 'disk', 'one', NULL), ('2', 2, 'disk', NULL, NULL), ('3', 3, 'disk', 'three', NULL),"
               "('4', 4, 'disk', 'four', NULL)",
         {"/mnt/itch/one", "/mnt/itch/three"},
         false,
         3},
        {"caves naming no folder",
         "CREATE TABLE caves (id TEXT, game_id INTEGER, install_location_id TEXT);"
         "INSERT INTO caves VALUES ('a', 1, 'disk')",
         {},
         true},
        {"no caves table",
         "CREATE TABLE install_locations (id TEXT PRIMARY KEY, path TEXT);"
         "INSERT INTO install_locations VALUES ('disk', '/mnt/itch')",
         {},
         true},
        {"caves is a view, which could compute without end",
         "CREATE VIEW caves AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
         "SELECT '/g/' || i AS custom_install_folder FROM n",
         {},
         true},
    };
    // Characters a file: URI would read as its own ('?', '#', '%').
    const fs::path folder = home() / "odd ?mode=rw#%41 name";
    // Numbers the files so that each case starts from a database of its own; a second CREATE TABLE
    // in the same file would fail.
    int n = 0;
    for (const auto& c : cases) {
        const fs::path database = folder / ("butler-" + std::to_string(n++) + ".db");
        runSql(database, c.sql);
        const auto read = platform::readItchGames(database.string(), c.rowCap);
        EXPECT_EQ(read.folders, c.folders) << c.what;
        // Only the presence of a reason is compared, not its wording, which is printed when the
        // check fails.
        EXPECT_EQ(!read.error.empty(), c.error) << c.what << ": " << read.error;
    }
}

// The app keeps its database in write-ahead log mode. Closed, the log's
// files are gone and the database is read as its file stands, leaving none
// of them behind; open, it is read with the log the app is writing.
TEST_F(ItchDatabaseTest, ADatabaseKeepingALogIsReadOpenOrClosedLeavingNothingBeside)
{
    const fs::path database = home() / ".config/itch/db/butler.db";
    // SQLite records the WAL mode in the database file itself, so the connections opened later in
    // this test use the log without asking for it.
    runSql(database, "PRAGMA journal_mode = WAL;" + std::string(kItchInstallTables)
                         + "INSERT INTO caves (id, custom_install_folder) VALUES ('a', '/g/closed')");
    // A precondition for the closed case: the last connection to close has folded the log into the
    // file and removed it. With a log still there, the reading below would be testing the open
    // case instead.
    ASSERT_EQ(entriesOf(database.parent_path()), std::set<std::string>{"butler.db"});
    const auto closed = platform::readItchGames(database.string());
    EXPECT_EQ(closed.folders, Paths{"/g/closed"});
    EXPECT_EQ(closed.error, "");
    EXPECT_EQ(entriesOf(database.parent_path()), std::set<std::string>{"butler.db"});

    // Stays open to the end of the test, which keeps the log and its index beside the database.
    // The new row is first written to the log, so a reader that looked at the database file alone
    // could miss '/g/open'.
    SqliteConnection app(database);
    app.run("INSERT INTO caves (id, custom_install_folder) VALUES ('b', '/g/open')");
    const auto open = platform::readItchGames(database.string());
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments; the lists with one path above do not need them.
    EXPECT_EQ(open.folders, (Paths{"/g/closed", "/g/open"}));
    EXPECT_EQ(open.error, "");

    // A log left without its index: what it holds may be missing from the
    // file, and opening would change the files beside it.
    app.run("PRAGMA wal_checkpoint");
    // This second database is closed again at once, so its own log is gone and '/g/half' is in the
    // file. The state under test is then made by hand.
    runSql(database.parent_path() / "half.db",
           "PRAGMA journal_mode = WAL;" + std::string(kItchInstallTables)
               + "INSERT INTO caves (id, custom_install_folder) VALUES ('a', '/g/half')");
    // An empty log and no -shm file beside it. The reading must refuse the database although its
    // file alone could be read, and so returns no folders rather than a list that may be out of
    // date.
    writeText(database.parent_path() / "half.db-wal", "");
    // Taken after the log is planted and while app is still open, so the set also holds the files
    // beside butler.db; they have to be there in both snapshots.
    const auto before = entriesOf(database.parent_path());
    const auto half = platform::readItchGames((database.parent_path() / "half.db").string());
    EXPECT_TRUE(half.folders.empty());
    EXPECT_FALSE(half.error.empty());
    EXPECT_EQ(entriesOf(database.parent_path()), before);
}

TEST_F(ItchDatabaseTest, AFileThatIsNoDatabaseGivesAReasonAndIsLeftAsItWas)
{
    const fs::path folder = home() / "itch";
    // A directory with a database's name: the path exists, but there is no file to read.
    fs::create_directories(folder / "a folder.db");
    writeText(folder / "empty.db", "");
    writeText(folder / "text.db", "{\"caves\": []}\n");
    // The length of 16 is given so that the NUL ending the header is kept; from the pointer alone
    // the string would stop after 15 characters. The file starts as a database does and fails only
    // on what follows.
    writeText(folder / "garbage.db", std::string("SQLite format 3\0", 16) + std::string(5000, '\xab'));
    runSql(folder / "huge.db", kItchInstallTables);
    // Growing the file fills it with zero bytes after a database that was valid, so its length is
    // what sets this case apart from a readable one.
    fs::resize_file(folder / "huge.db", 65'000'000);
    // "missing.db" is not in this snapshot, so the comparison at the end also shows that asking
    // for a missing database did not create it.
    const auto before = entriesOf(folder);
    for (const char* name : {"missing.db", "a folder.db", "empty.db", "text.db", "garbage.db", "huge.db"}) {
        const auto read = platform::readItchGames((folder / name).string());
        EXPECT_TRUE(read.folders.empty()) << name;
        EXPECT_FALSE(read.error.empty()) << name;
    }
    EXPECT_EQ(entriesOf(folder), before);
}

} // namespace
