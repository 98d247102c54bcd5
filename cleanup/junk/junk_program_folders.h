#pragma once

#include <string>
#include <vector>

// Installed programs' own folders and Wine prefixes, where nothing is
// developer junk: the node_modules of an editor unpacked into ~/Apps/editor
// is the editor itself, and a prefix's caches are the Windows programs'.
namespace corvalinth {

class JunkProgramFolders {
public:
    // From the desktop entries the user's desktop offers, for `home` with
    // the XDG data folder the finder uses there (`dataHome`).
    static JunkProgramFolders ofInstalledApps(const std::string& home, const std::string& dataHome);
    explicit JunkProgramFolders(std::vector<std::string> folders = {});

    // The path is a program's own folder or lies inside one, or lies in a
    // Wine prefix (or is one).
    bool holds(const std::string& path) const;
    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
};

} // namespace corvalinth
