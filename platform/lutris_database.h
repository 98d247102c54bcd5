#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lutris's own record of its games: the `games` table of its database
// (pga.db), which names the folder each game was installed in.
namespace corvalinth::platform {

// Rows read at most: a game a row, so a library of any real size fits.
inline constexpr std::size_t kLutrisGameRowCap = 50'000;

struct LutrisGame {
    // The game's folder as recorded (bytes as they are; may be relative).
    std::string directory;
    // The name of the game's file in Lutris's games/ folder, without
    // ".yml"; empty when the database does not say.
    std::string configpath;
};

struct LutrisGames {
    // The installed games that name a folder, in the table's order. Kept
    // when the reading fails part way.
    std::vector<LutrisGame> installed;
    // Why the database was not read (whole), for a person; empty when it was.
    std::string error;
};

// The installed games of the database at `path`, read without ever writing
// or waiting on it long: opened read-only, never where opening would make
// files beside it, given up after a few hundred milliseconds when Lutris is
// writing it, at most `rowCap` rows. A database without an `installed`
// column counts every game as installed; one without `directory` records no
// folder. Never throws: a missing, locked, damaged or non-SQLite file, or
// one over its size cap, gives its reason.
LutrisGames readLutrisGames(const std::string& path, std::size_t rowCap = kLutrisGameRowCap);

} // namespace corvalinth::platform
