// Reading Lutris's database of its games: the schemas it comes in, files
// that are no database, and a database Lutris is writing at the time. The
// reading never writes, never makes a file beside the database and never
// keeps Lutris waiting.
#include "platform/lutris_database.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/lutris_database.h"
#include "tests/support/test_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

class LutrisDatabaseTest : public TempHomeTest {
protected:
    // The folder's entries, to see that a reading left nothing beside the
    // database.
    static std::set<std::string> entriesOf(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

using Games = std::vector<std::pair<std::string, std::string>>; // directory, configpath

Games gamesOf(const platform::LutrisGames& read)
{
    Games out;
    for (const auto& game : read.installed)
        out.emplace_back(game.directory, game.configpath);
    return out;
}

TEST_F(LutrisDatabaseTest, InstalledGamesFoldersInTheSchemasLutrisWrites)
{
    const std::string insert = "INSERT INTO games (slug, runner, directory, installed, configpath) VALUES ";
    struct Case {
        const char* what;
        std::string sql;
        Games games;
        bool error = false;
        std::size_t rowCap = platform::kLutrisGameRowCap;
    };
    const Case cases[] = {
        {"installed games with a folder; not uninstalled ones, nor those without a folder",
         kLutrisGamesTable + insert
             + "('quake', 'linux', '/g/quake', 1, 'quake-1700000000'), ('gone', 'wine', '/g/gone', 0, 'gone-1'),"
               "('portal', 'steam', '', 1, 'portal-2'), ('web', 'browser', NULL, 1, 'web-3'),"
               "('never', 'wine', '/g/never', NULL, 'never-4'), ('doom', 'wine', '/g/doom/', 1, NULL)",
         {{"/g/quake", "quake-1700000000"}, {"/g/doom/", ""}}},
        {"an older table: no installed column counts every game",
         "CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT, slug TEXT, runner TEXT, directory TEXT);"
         "INSERT INTO games (slug, directory) VALUES ('a', '/g/a'), ('b', '/g/b')",
         {{"/g/a", ""}, {"/g/b", ""}}},
        {"no runner or configpath column, names in capitals",
         "CREATE TABLE GAMES (ID INTEGER PRIMARY KEY, DIRECTORY TEXT, INSTALLED INTEGER);"
         "INSERT INTO GAMES (DIRECTORY, INSTALLED) VALUES ('/g/caps', 1), ('/g/off', 0)",
         {{"/g/caps", ""}}},
        {"installed as text or a count",
         kLutrisGamesTable + insert
             + "('t', 'wine', '/g/t', '1', 't'),"
               "('z', 'wine', '/g/z', '0', 'z')",
         {{"/g/t", "t"}}},
        {"a folder's name is bytes, not necessarily UTF-8",
         kLutrisGamesTable + insert
             + "('b', 'wine', CAST(X'2F672F6361FF66E9' AS TEXT), 1, 'b'),"
               "('c', 'wine', X'2F672F626C6F62', 1, 'c')",
         {{"/g/ca\xff"
           "f\xe9",
           "b"},
          {"/g/blob", "c"}}},
        {"values that are no path: too long, holding a NUL",
         kLutrisGamesTable + insert
             + "('l', 'wine', '/' || hex(zeroblob(2100)), 1, 'l'),"
               "('n', 'wine', CAST(X'2F67002F78' AS TEXT), 1, 'n')",
         {}},
        {"rows past the cap are not read",
         kLutrisGamesTable + insert
             + "('1', 'wine', '/g/1', 1, '1'), ('2', 'wine', '/g/2', 0, '2'),"
               "('3', 'wine', '/g/3', 1, '3'), ('4', 'wine', '/g/4', 1, '4')",
         {{"/g/1", "1"}, {"/g/3", "3"}},
         false,
         3},
        {"no directory column records no folder",
         "CREATE TABLE games (id INTEGER PRIMARY KEY, slug TEXT, installed INTEGER);"
         "INSERT INTO games (slug, installed) VALUES ('a', 1)",
         {},
         true},
        {"no games table", "CREATE TABLE service_games (id INTEGER PRIMARY KEY, name TEXT)", {}, true},
        {"games is a view, which could compute without end",
         "CREATE VIEW games AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
         "SELECT '/g/' || i AS directory, 1 AS installed FROM n",
         {},
         true},
    };
    // Characters a file: URI would read as its own ('?', '#', '%').
    const fs::path folder = home() / "odd ?mode=rw#%41 name";
    int n = 0;
    for (const auto& c : cases) {
        const fs::path database = folder / ("pga-" + std::to_string(n++) + ".db");
        runSql(database, c.sql);
        const auto read = platform::readLutrisGames(database.string(), c.rowCap);
        EXPECT_EQ(gamesOf(read), c.games) << c.what;
        EXPECT_EQ(!read.error.empty(), c.error) << c.what << ": " << read.error;
    }
}

TEST_F(LutrisDatabaseTest, AFileThatIsNoDatabaseGivesAReasonAndIsLeftAsItWas)
{
    const fs::path folder = home() / "lutris";
    fs::create_directories(folder / "a folder.db");
    writeText(folder / "empty.db", "");
    writeText(folder / "text.db", "game:\n  exe: /g/quake\n");
    writeText(folder / "garbage.db", std::string("SQLite format 3\0", 16) + std::string(5000, '\xab'));
    ASSERT_EQ(::mkfifo((folder / "pipe.db").c_str(), 0600), 0);
    // A real database cut short after its first page.
    runSql(folder / "cut.db", std::string(kLutrisGamesTable)
                                  + "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 200) "
                                    "INSERT INTO games (directory, installed, name) SELECT '/g/' || i, 1, "
                                    "hex(randomblob(300)) FROM n");
    fs::resize_file(folder / "cut.db", 4096);
    // Over the size cap (sparse, so it costs nothing), with a real header.
    runSql(folder / "huge.db", kLutrisGamesTable);
    fs::resize_file(folder / "huge.db", 65'000'000);

    const auto before = entriesOf(folder);
    for (const char* name :
         {"missing.db", "a folder.db", "empty.db", "text.db", "garbage.db", "pipe.db", "cut.db", "huge.db"}) {
        const auto read = platform::readLutrisGames((folder / name).string());
        EXPECT_TRUE(read.installed.empty()) << name;
        EXPECT_FALSE(read.error.empty()) << name;
    }
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(readAll(folder / "text.db"), "game:\n  exe: /g/quake\n");
}

// Lutris may be writing its database while we read it. A write it is
// preparing (a reserved lock) hides nothing already committed; one it is
// committing (an exclusive lock) makes the reading give up after a short
// wait. Either way Lutris can commit at once when the reading is over.
TEST_F(LutrisDatabaseTest, ADatabaseLutrisIsWritingIsReadWithoutHoldingLutrisUp)
{
    const fs::path database = home() / ".local/share/lutris/pga.db";
    runSql(database,
           kLutrisGamesTable + std::string("INSERT INTO games (directory, installed) VALUES ('/g/committed', 1)"));
    const Games committed = {{"/g/committed", ""}};
    const Games both = {{"/g/committed", ""}, {"/g/new", ""}};
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SqliteConnection lutris(database);
        lutris.run("DELETE FROM games WHERE directory = '/g/new'");
        lutris.run(std::string(begin) + "; INSERT INTO games (directory, installed) VALUES ('/g/new', 1)");
        const auto during = platform::readLutrisGames(database.string());
        if (std::string(begin) == "BEGIN EXCLUSIVE") {
            EXPECT_TRUE(during.installed.empty());
            EXPECT_NE(during.error.find("locked"), std::string::npos) << during.error;
        } else {
            EXPECT_EQ(gamesOf(during), committed);
            EXPECT_EQ(during.error, "");
        }
        // No wait: the reading keeps no lock once it returns.
        EXPECT_EQ(lutris.run("PRAGMA busy_timeout = 0; COMMIT", false), SQLITE_OK) << begin;
        EXPECT_EQ(gamesOf(platform::readLutrisGames(database.string())), both) << begin;
    }
    EXPECT_EQ(entriesOf(database.parent_path()), std::set<std::string>{"pga.db"});
}

// A database keeping a write-ahead log is read with its log while a program
// has it open (its -wal and -shm files are there), and as its file stands
// when no program has (neither file is there); neither reading leaves a
// file beside it.
TEST_F(LutrisDatabaseTest, AWriteAheadLogDatabaseIsReadOpenOrClosedLeavingNothingBeside)
{
    const fs::path database = home() / ".local/share/lutris/pga.db";
    runSql(database, "PRAGMA journal_mode = WAL;" + std::string(kLutrisGamesTable)
                         + "INSERT INTO games (directory, installed) VALUES ('/g/wal', 1)");
    const auto closed = platform::readLutrisGames(database.string());
    EXPECT_EQ(gamesOf(closed), (Games{{"/g/wal", ""}}));
    EXPECT_EQ(closed.error, "");
    EXPECT_EQ(entriesOf(database.parent_path()), std::set<std::string>{"pga.db"});

    SqliteConnection lutris(database);
    lutris.run("INSERT INTO games (directory, installed) VALUES ('/g/logged', 1)");
    const auto open = platform::readLutrisGames(database.string());
    EXPECT_EQ(gamesOf(open), (Games{{"/g/wal", ""}, {"/g/logged", ""}}));
    EXPECT_EQ(open.error, "");
}

} // namespace
