#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvalinth {

// The program's own files that a scan (and any listing of the user's files)
// leaves out, so the program never shows itself as something to clean up.
// They live in two folders: the support folder (<data home>/Vestrami) and
// the settings folder (<config home>/Vestrami). The Scans and Snapshots
// folders inside the support folder are deliberately not hidden.
struct OwnHiddenFiles {
    std::string supportFolder;
    std::vector<std::string> supportNames;
    std::string settingsFolder;
    std::vector<std::string> settingsNames;

    // The folders and names for the current environment (XDG variables).
    static OwnHiddenFiles current();

    // Whether `name` inside `folder` (an absolute path) is one of them.
    bool hides(std::string_view folder, std::string_view name) const;
};

} // namespace corvalinth
