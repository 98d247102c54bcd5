/*
 * Turns the itch app's caves table into a list of game folders. It first asks which columns exist,
 * then builds one query to suit them, and the row callback picks a folder for each cave. The query
 * has the same three columns whatever the database holds, with NULL in place of what it lacks, so
 * the callback can read by position.
 */
#include "platform/itch_database.h"

#include "platform/readonly_database.h"
#include "platform/whole_file.h"

namespace corvalinth::platform {

namespace {

// A folder's name inside its location: one name, not a way out of it.
bool isOneName(const std::string& name)
{
    // An empty name would give the location itself, and ".." its parent; refusing "/" anywhere
    // also rules out "a/../../b".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

ItchGames readItchGames(const std::string& path, std::size_t rowCap)
{
    ItchGames out;
    auto db = ReadOnlyDatabase::open(path, "The itch app", kGameLauncherDatabaseCap,
                                     "The itch app's record of its game folders was left unread");
    const auto caves = db.columnsOf("caves", {"custom_install_folder", "install_folder_name", "install_location_id"});
    if (!caves) {
        out.error = db.isOpen() ? "it has no caves table" : db.error();
        return out;
    }
    const bool inLocation = caves->count("install_folder_name") && caves->count("install_location_id");
    if (!caves->count("custom_install_folder") && !inLocation) {
        out.error = "its caves table names no folder";
        return out;
    }
    // Without a usable locations table only custom folders are known.
    bool joined = false;
    // The join made from this is a LEFT one, so a cave with a custom folder still gives a row when
    // its location is gone.
    if (inLocation) {
        const auto locations = db.columnsOf("install_locations", {"id", "path"});
        joined = locations && locations->count("id") && locations->count("path");
    }
    // Column names are fixed here, never taken from the file.
    const std::string sql =
        std::string("SELECT ") + (caves->count("custom_install_folder") ? "caves.custom_install_folder" : "NULL") + ", "
        + (joined ? "install_locations.path, caves.install_folder_name" : "NULL, NULL") + " FROM caves"
        + (joined ? " LEFT JOIN install_locations ON install_locations.id = caves.install_location_id" : "")
        + " LIMIT ?1";
    db.forEachRow(sql, rowCap, [&](const DatabaseRow& row) {
        if (std::string custom = row.path(0); !custom.empty()) {
            out.folders.push_back(std::move(custom));
            return;
        }
        std::string location = row.path(1);
        const std::string name = row.path(2);
        // Trailing slashes go, but a lone "/" stays, which the join below handles apart:
        // "/mnt/games//" and "tetra" give "/mnt/games/tetra", "/" and "tetra" give "/tetra".
        while (location.size() > 1 && location.back() == '/')
            location.pop_back();
        if (location.empty() || !isOneName(name))
            return;
        out.folders.push_back(location == "/" ? "/" + name : location + "/" + name);
    });
    out.error = db.error();
    return out;
}

} // namespace corvalinth::platform
