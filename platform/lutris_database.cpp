/*
 * Reads the games table in one pass and keeps the rows marked installed that name a folder. A
 * missing installed column is replaced by the constant 1 and a missing configpath by NULL, so the
 * callback finds the same three positions in either case.
 */
#include "platform/lutris_database.h"

#include "platform/readonly_database.h"
#include "platform/whole_file.h"

namespace corvalinth::platform {

LutrisGames readLutrisGames(const std::string& path, std::size_t rowCap)
{
    LutrisGames out;
    auto db = ReadOnlyDatabase::open(path, "Lutris", kGameLauncherDatabaseCap,
                                     "Lutris's record of its game folders was left unread");
    const auto columns = db.columnsOf("games", {"directory", "installed", "configpath"});
    // Needs the isOpen test: a database that did not open also gives no columns, and must fall
    // through to the last lines, where its own error is taken over.
    if (!columns && db.isOpen()) {
        out.error = "it has no games table";
        return out;
    }
    if (columns && !columns->count("directory")) {
        out.error = "its games table has no directory column";
        return out;
    }
    if (columns) {
        // Column names are fixed here, never taken from the file.
        db.forEachRow(std::string("SELECT directory, ") + (columns->count("installed") ? "installed" : "1") + ", "
                          + (columns->count("configpath") ? "configpath" : "NULL") + " FROM games LIMIT ?1",
                      rowCap, [&](const DatabaseRow& row) {
                          if (!row.isTrue(1))
                              return;
                          if (std::string directory = row.path(0); !directory.empty())
                              out.installed.push_back({std::move(directory), row.path(2)});
                      });
    }
    out.error = db.error();
    return out;
}

} // namespace corvalinth::platform
