#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Folders that belong to an installed program: what lies inside them is the
// program's own, never junk or a spare copy, whatever it is called.
namespace corvalinth::platform {

// The folder an installed program keeps as its own: the folder holding the
// program file, or, for a program in a `bin` folder, that folder's parent
// (~/Apps/editor/bin/editor -> ~/Apps/editor). None when that folder is a
// shared place: the home, a folder above it, an XDG base or user folder, a
// shared bin folder (~/bin, ~/.local/bin, /usr/bin), ~/Games or a system
// tree's top (/usr, /usr/share, /opt, ...). `program` is the file an entry runs (for a
// script run by an interpreter, the script). An AppImage is one file with no
// folder of its own: callers do not ask for one.
std::optional<std::string> programOwnFolder(const std::string& program, const std::string& home);

class SharedPlaces;
// The same, with the shared places also known as they really are: a home
// behind a linked /home gives its programs' real paths (/var/home/me/bin/x),
// whose folder is still the home. For a caller asking about many programs.
std::optional<std::string> programOwnFolder(const std::string& program, const SharedPlaces& shared);

// The places many programs (or none in particular) share, which no program
// owns: the home and the folders above it, an XDG base or user folder,
// ~/.local/bin, ~/bin, ~/Applications, ~/Games, /usr/bin, /opt and the like;
// also when reached through a link, or at the real place of one (a home
// behind a linked /home, a user folder kept on another disk). The shared
// places are resolved once, for a caller asking about many folders.
class SharedPlaces {
public:
    explicit SharedPlaces(const std::string& home);
    // `folder`, as written or with its links resolved, is a shared place
    // or the real place of one. Looks at the disk.
    bool isShared(const std::string& folder) const;

private:
    std::string home_;
    std::string realHome_;
    std::vector<std::string> named_; // the shared places by their names
    std::vector<std::string> real_;  // shared places whose real place is elsewhere
};

// The Wine prefix (a folder holding drive_c/windows) that is `path` or holds
// it; none when there is none. Looks only at `path` itself and at the
// folder above a "drive_c" in it, so it is cheap for any path.
std::optional<std::string> winePrefixHolding(const std::string& path);

// The unpacked Electron-style app `path` is or lies in: a folder holding
// resources/app (a folder) or resources/app.asar beside *.pak files and a
// program (an executable file), whether or not an entry starts it. None
// when there is none. Looks at the disk, at `path` and at each folder above
// it ("/" aside); a path written through a link is judged where it leads.
// `known` (optional) remembers the answer for each folder looked at, for a
// caller asking about many paths.
std::optional<std::string> unpackedAppHolding(const std::string& path, std::map<std::string, bool>* known = nullptr);

// What one folder's listing says of the folders found by what they hold,
// for a walk that looks down from above them: the folder is a Wine
// prefix's drive_c (it lists a windows folder), a Steam library's
// steamapps (it lists a common folder beside appmanifest_*.acf files) or an
// unpacked Electron-style app (it lists *.pak files and a program beside a
// resources folder holding app or app.asar, as unpackedAppHolding judges
// it). `name` is the folder's own name; `entries` its entries' names, each
// with whether it is a folder and whether it is a program; `folderFd` the
// listed folder's handle, through which its resources folder is looked
// into (none: -1). Says what it found ("a Wine prefix"), or nothing.
struct ListedName {
    std::string_view name;
    bool isFolder = false;
    bool isProgram = false; // a regular file with an execute bit (links not followed)
};
std::optional<std::string> programFolderByListing(std::string_view name, const std::vector<ListedName>& entries,
                                                  int folderFd = -1);

struct RegistryLocations;

// Where installed programs keep files of their own: each installed
// program's own folder, the games' install folders, any Wine prefix and any
// Steam library, wherever they lie.
class ProgramPlaces {
public:
    // The own folders of the programs the desktop entries found through
    // `where` start (as the entries' commands read: past env, shells,
    // wrappers and links, and the script an interpreter runs; without
    // asking the package database), of the wrappers and steps those
    // commands run on the way, and the install folders game launchers
    // record for `home`. AppImages, one file each, have none.
    static ProgramPlaces ofInstalledApps(const RegistryLocations& where, const std::string& home);
    explicit ProgramPlaces(std::vector<std::string> folders = {});

    // The path is a program's own folder or lies inside one, or lies in a
    // Wine prefix, a Steam library's game folder or an unpacked
    // Electron-style app (or is one); looks at the disk for those three.
    bool holds(const std::string& path) const;
    // One of the programs' own folders lies in `folder` (or is it).
    bool anyIn(const std::string& folder) const;
    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
    // Steam libraries looked at so far, shared by copies.
    struct Seen;
    std::shared_ptr<Seen> seen_;
};

} // namespace corvalinth::platform
