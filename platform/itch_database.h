#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The itch.io app's own record of its games: the `caves` table of its
// database (butler.db), each cave an installed game, and the
// `install_locations` its folders lie in.
namespace corvalinth::platform {

// Rows read at most: a game a row, so a library of any real size fits.
inline constexpr std::size_t kItchCaveRowCap = 50'000;

struct ItchGames {
    // Each installed game's folder as recorded (bytes as they are; may be
    // relative), in the table's order. Kept when the reading fails part way.
    std::vector<std::string> folders;
    // Why the database was not read (whole), for a person; empty when it was.
    std::string error;
};

// The game folders of the database at `path`, read as Lutris's is (read-only,
// nothing made beside it, no long wait, at most `rowCap` caves). A cave's
// folder is its custom_install_folder when set, else its
// install_folder_name (one name, no "..") in the path of its install
// location. A location alone is never a game's folder: a cave without a
// folder name, or whose location is missing, records none. Never throws.
ItchGames readItchGames(const std::string& path, std::size_t rowCap = kItchCaveRowCap);

} // namespace corvalinth::platform
