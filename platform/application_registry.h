#pragma once

#include "platform/entry_launch.h"

#include <set>
#include <string>
#include <vector>

// The installed applications of this desktop: desktop entries found in the
// XDG data folders (the user's first, then each of $XDG_DATA_DIRS; the first
// file with a desktop id wins, Hidden=true deletes the id, Type=Application
// only, entries whose program is gone are stale and left out), each with
// where it came from.
namespace corvalinth::platform {

enum class AppSource { flatpak, snap, appImage, package, user };

// "flatpak", "snap", "appImage", "package", "user".
const char* appSourceName(AppSource source);

struct RegisteredApp {
    std::string desktopID;   // the desktop file id, "org.acme.Editor.desktop"
    std::string bundleID;    // the Flatpak app id for Flatpak apps, else desktopID without ".desktop"
    std::string desktopFile; // path of the entry that won
    std::string name;        // localised Name
    std::string version;     // from the package, Flatpak metadata or snap metadata; "" when unknown
    // The program the entry finally runs (found on PATH or by its path), past
    // env, shells, wrappers and the steps before it: launch.found.
    std::string executable;
    EntryLaunch launch;      // what the entry starts, read from its command
    std::string icon;        // icon name (or path) as written in the entry
    bool noDisplay = false;  // installed, but not shown in menus
    std::string windowClass; // StartupWMClass: what its windows (and often its folders) are named
    AppSource source = AppSource::user;
    std::string package;        // Debian package owning the entry (source package)
    std::string programPackage; // Debian package owning the program, when another one
    std::string flatpakID;      // source flatpak
    std::string snapName;       // source snap
    // The application's folder or file: the Flatpak deploy folder, the snap
    // file (or its mounted revision), the AppImage (by its name or its
    // content), the program for a package, and for a user entry its
    // program when that lives in the home folder and is the app's alone,
    // else the entry file itself.
    std::string bundlePath;
    // A program in the home folder that the entry runs but that is not the
    // application's own, so uninstalling leaves it: another entry runs it
    // too (as its program, the interpreter of its script, a script it is
    // given, or a wrapper or step on the way), or it is an interpreter
    // running a script or module. For `folder` the program lies in a folder
    // of its own beside other files (an unpacked release): moving the
    // program alone would break the rest, so the program and that folder
    // stay, and `keptProgram` is the folder. For `script` it lies in a
    // folder many programs share (~/.local/bin, ~/bin, the home) and is no
    // AppImage or single compiled program: a script there may start other
    // programs. For `handed` the entry only hands it to a program the
    // reading doesn't know (EntryLaunch::throughUnknownWrapper), which may
    // not run it at all (`pkill syncthing`). For `shortcut` the entry only
    // hands its program a document, a folder or a link (`shortcutTo`): the
    // program is not the app's at all, so `keptProgram` stays empty and
    // only the entry goes.
    enum class KeptProgram { none, shared, interpreter, folder, script, handed, shortcut };
    KeptProgram keptBecause = KeptProgram::none;
    std::string keptProgram;
    // What a shortcut hands its program (platform/entry_shortcut.h): a
    // link as written, or a file's or folder's path. Empty for an entry
    // that is no shortcut. A shortcut claims no data, by its program's
    // names or its own, and counts as running by no program.
    std::string shortcutTo;
    // The app's own script that an interpreter or a tool's `run` runs
    // (resolved); empty when there is none. The runner is then no name of
    // the app's.
    std::string script;
    // The entry overrides one of the same id in a system data folder (a
    // user's edited copy of a system app's entry): that entry's path.
    std::string shadowedEntry;
    // Managed by the system's software (package, Flatpak, Snap), an entry
    // outside the user's own applications folder, or a copy of a system
    // entry: never removed by moving files.
    bool isSystem = false;
};

// Where to look. fromEnvironment() reads HOME and the XDG variables.
struct RegistryLocations {
    std::string home;
    std::string dataHome;
    std::vector<std::string> dataDirs;
    std::string dpkgRoot = "/var/lib/dpkg";
    std::vector<std::string> flatpakInstallations; // user one first
    std::string snapMountRoot = "/snap";
    std::string snapFileRoot = "/var/lib/snapd/snaps";

    static RegistryLocations fromEnvironment();
    // Same, but with the home folder (and the XDG homes under it) replaced.
    static RegistryLocations forHome(const std::string& home);
    // dataHome then dataDirs, each + "/applications".
    std::vector<std::string> applicationFolders() const;
};

struct RegistryListing {
    std::vector<RegisteredApp> apps; // in precedence order of the folders, then listing order
    int unreadableFolders = 0;       // application folders that exist but could not be listed
};

// Every installed application. `resolvePackages` false skips dpkg's file
// lists (such entries then read as "user" unless they are in a system
// folder); the whole listing is then cheap.
RegistryListing listApplications(const RegistryLocations& where, bool resolvePackages = true);

// True when something with this id is installed: a usable desktop entry
// (desktop id with or without ".desktop", or the Flatpak id it carries), an
// installed Flatpak app or runtime, a snap, or a D-Bus service file.
bool isApplicationInstalled(const std::string& id);
bool isApplicationInstalled(const std::string& id, const RegistryLocations& where);

// The same question asked many times in a row: the desktop entries are
// listed once, when the snapshot is made; Flatpak installations, snaps and
// D-Bus service files are looked up for each question.
class InstalledApplications {
public:
    explicit InstalledApplications(RegistryLocations where);
    bool contains(const std::string& id) const;

private:
    RegistryLocations where_;
    std::set<std::string> entryIDs_; // desktop ids with and without ".desktop", Flatpak ids, snap names
};

// The Name (localised) of the desktop entry that wins the id (with or
// without ".desktop") in `where`; empty when there is none, or it is
// hidden or not an application.
std::string desktopEntryName(const std::string& id, const RegistryLocations& where);

// A desktop id without its ".desktop" ("org.acme.Editor.desktop" ->
// "org.acme.Editor"); an id without it, or ".desktop" alone, stays.
std::string stripDesktopSuffix(const std::string& id);

// An id safe to use as one path component (non-empty, no "/", not "." or "..").
bool isPlainName(const std::string& id);

} // namespace corvalinth::platform
