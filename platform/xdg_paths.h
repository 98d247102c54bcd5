#pragma once

#include <string>
#include <vector>

// Where things live on a freedesktop.org desktop. Every function reads the
// environment anew (HOME and the XDG base-directory variables), as the
// desktop's own location rules require; tests rely on that to run in a
// temporary home.
namespace corvalinth::platform {

std::string homeFolder(); // $HOME, else the password database entry
std::string dataHome();   // $XDG_DATA_HOME or ~/.local/share
std::string configHome(); // $XDG_CONFIG_HOME or ~/.config
std::string cacheHome();  // $XDG_CACHE_HOME or ~/.cache
std::string stateHome();  // $XDG_STATE_HOME or ~/.local/state
// The variable's value when it is set to an absolute path, else empty: some
// tools change where they write only when the variable is set at all.
std::string explicitXdgHome(const char* variable); // "XDG_CACHE_HOME", ...
std::vector<std::string> dataDirs();               // $XDG_DATA_DIRS or /usr/local/share:/usr/share
std::vector<std::string> configDirs();             // $XDG_CONFIG_DIRS or /etc/xdg

// An XDG user folder ("DOWNLOAD", "DOCUMENTS", "DESKTOP", "MUSIC", "PICTURES",
// "VIDEOS", "TEMPLATES", "PUBLICSHARE") from $XDG_CONFIG_HOME/user-dirs.dirs;
// empty when the file does not name it.
std::string userFolder(const std::string& key);
// Every folder user-dirs.dirs names, in file order (duplicates removed).
std::vector<std::string> userFolders();

// The program's own places (organisation "Vestrami", application "Corvalinth").
inline constexpr const char* kOrganisation = "Vestrami";
inline constexpr const char* kApplication = "Corvalinth";
inline constexpr const char* kApplicationId = "com.vestrami.orbit";
std::string ownSupportFolder(); // <data home>/Vestrami
std::string scansFolder();      // <data home>/Vestrami/Scans
std::string snapshotsFolder();  // <data home>/Vestrami/Snapshots
std::string settingsFolder();   // <config home>/Vestrami
std::string settingsFile();     // <config home>/Vestrami/Corvalinth.conf

// Joins two path pieces with exactly one "/" between them.
std::string joinPath(const std::string& a, const std::string& b);

} // namespace corvalinth::platform
