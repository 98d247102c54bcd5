// Lutris's database of its games (pga.db), written by tests with SQLite's
// own library.
#pragma once

#include "tests/support/sqlite_file.h"

namespace corvalinth::testing {

// The games table as Lutris declares it.
inline constexpr const char* kLutrisGamesTable =
    "CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT, sortname TEXT, slug TEXT, installer_slug TEXT, "
    "parent_slug TEXT, platform TEXT, runner TEXT, executable TEXT, directory TEXT, updated DATETIME, "
    "lastplayed INTEGER, installed INTEGER, installed_at INTEGER, year INTEGER, configpath TEXT, "
    "has_custom_banner INTEGER, has_custom_icon INTEGER, has_custom_coverart_big INTEGER, playtime REAL, "
    "hidden INTEGER, service TEXT, service_id TEXT, discord_id TEXT);";

} // namespace corvalinth::testing
