#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Games are installed programs without desktop entries of their own: game
// stores and launchers keep them in folders they record in their own files.
// Those folders are the games' own, like an installed program's folder.
namespace corvalinth::platform {

// The install folders recorded for `home`: `steamapps/common` of every
// Steam library (each Steam installation's libraryfolders.vdf, the
// installation itself included), the install paths in Heroic's and
// legendary's installed.json files (Epic, GOG, Amazon) and sideloaded
// games, Lutris's game folders (each installed game's directory in its
// database, and exe, prefix and working_dir of its game files), the itch
// app's (each cave of its database, each folder of its apps/), each game
// folder of Minigalaxy's install dir (~/GOG Games by default), and the
// folders GOG's installers made in ~/Games (gameinfo and start.sh at their
// top). Native and Flatpak installations alike. Shared
// places (the home, XDG folders, ~/Games, ~/.local/bin…) never count,
// however they are reached: through a link, or at the real place of a home
// or user folder that is itself a link. Each
// file read is size-capped; a file that is missing or unreadable adds
// nothing.
std::vector<std::string> installedGameFolders(const std::string& home);

// The Steam library folder `path` is or lies in: `<library>/steamapps/common`
// when `path` lies in it and `<library>/steamapps` holds appmanifest_*.acf
// files. Finds libraries no Steam installation lists (another disk, another
// installation). Looks at the disk.
// `known` (optional) remembers the answer for each steamapps folder looked
// at, for a caller asking about many paths.
std::optional<std::string> steamLibraryHolding(const std::string& path, std::map<std::string, bool>* known = nullptr);
// A Steam library's record of one installed game: appmanifest_<id>.acf.
bool isAppManifestName(std::string_view name);

// Parsers of the launchers' files, public for tests. Each returns the
// absolute paths the text names, as written.
//
// libraryfolders.vdf (Valve's KeyValues text): every "path" value, and the
// numbered values of the older format ("1" "/mnt/games/SteamLibrary").
std::vector<std::string> steamLibraryPaths(const std::string& vdfText);
// An installed.json of Heroic or legendary, or Heroic's list of sideloaded
// games: the install folders (install_path, install_dir, path,
// folder_name) and the programs (executable) it names.
struct RecordedInstalls {
    std::vector<std::string> folders;
    std::vector<std::string> programs;
};
RecordedInstalls heroicInstalls(const std::string& jsonText);
// Minigalaxy's config.json: its install_dir, when that is an absolute path.
std::optional<std::string> minigalaxyInstallDir(const std::string& jsonText);
// A Lutris game file: game's exe (a program) and its prefix and
// working_dir (folders); "~/" stands for `home`. An exe named relative to
// the game's folder is taken in `gameFolder`, the folder Lutris's database
// records for the game, when it is known.
RecordedInstalls lutrisInstalls(const std::string& yamlText, const std::string& home,
                                const std::string& gameFolder = {});

} // namespace corvalinth::platform
