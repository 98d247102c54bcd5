// The itch app's database of its games (butler.db), written by tests with
// SQLite's own library.
#pragma once

#include "tests/support/sqlite_file.h"

namespace corvalinth::testing {

// The tables the app keeps its installs in, as it declares them (the
// columns read and others beside them).
inline constexpr const char* kItchInstallTables =
    "CREATE TABLE install_locations (id TEXT PRIMARY KEY, path TEXT);"
    "CREATE TABLE caves (id TEXT PRIMARY KEY, game_id INTEGER, external_game_id INTEGER, upload_id INTEGER, "
    "build_id INTEGER, installed_at DATETIME, last_touched_at DATETIME, seconds_run INTEGER, verdict TEXT, "
    "installed_size INTEGER, install_location_id TEXT, install_folder_name TEXT, custom_install_folder TEXT);";

} // namespace corvalinth::testing
