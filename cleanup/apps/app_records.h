#pragma once

#include "cleanup/junk/junk_catalogue.h"
#include "storage/trash/file_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The value records of the application inventory: one installed
// application, one item of its support data, one leftover or unclaimed
// folder, and the live progress of a scan.
namespace corvalinth {

// One folder or file an application keeps outside its own folder.
struct SupportItem {
    std::string path;
    std::string category; // the category of the location it was found in
    std::int64_t size = 0;                // what moving it frees: bytes still linked from outside it count 0
    std::optional<FileIdentity> identity; // only when unchanged across its measuring
    std::vector<std::string> licences;    // licence-looking files inside (at most 4)
    int unreadable = 0;
    JunkTier tier = JunkTier::review;
    std::string consequence;
    int claimants = 1; // installed applications that claim it
    // The owner of the first entry in it that belongs to another user, as
    // measured: such an item is never ticked for the user.
    std::optional<unsigned> otherOwner;
    std::int64_t linkedOutside = 0; // bytes of it still linked from outside it, left out of `size`

    const std::string& id() const { return path; }

    // How safe removing an item of this category is, and what it costs.
    static std::pair<JunkTier, std::string> tierAndConsequence(const std::string& category,
                                                               const std::vector<std::string>& licences);
};

// One installed application.
struct InstalledApp {
    std::string name;
    std::string bundleID;   // the Flatpak id, else the desktop id without ".desktop"
    std::string bundlePath; // the application's folder or file (see the registry)
    std::string version;    // "—" when nothing records one
    std::int64_t bundleSize = 0; // as SupportItem::size
    std::optional<FileIdentity> bundleIdentity;
    int bundleUnreadable = 0;
    std::vector<SupportItem> supportItems; // largest first
    std::optional<int> lastUsedDays;       // none: no record of use
    bool isRunning = false;
    bool isSystemApp = false; // managed by a package manager, Flatpak or Snap, or installed outside the home folder
    bool isSelf = false;

    // Where it came from on this desktop.
    std::string source;      // "flatpak", "snap", "appImage", "package", "user"
    std::string desktopID;   // "org.acme.Editor.desktop"
    std::string desktopFile; // the entry that won
    std::string executable;
    std::string windowClass; // StartupWMClass: what its windows, and often its folders, are named
    std::string icon;        // icon name, resolved by the screens
    bool noDisplay = false;
    std::string package; // the Debian package, for package apps
    std::string programPackage;
    std::string flatpakID;
    std::string snapName;
    // A program in the home folder that the entry runs but that is not this
    // app's alone, so uninstalling moves only the entry and the data:
    // "shared" (another app runs it too) or "interpreter" (it runs a script
    // or module); both empty when the program is the app's own. "folder":
    // the program lies in a folder beside other files (an unpacked release),
    // which stays whole; keptProgram is then that folder. "script": a script
    // (or a file of no known kind) in a folder many programs share, which
    // may start other programs. "handed": the entry only hands the program
    // to another one the reading doesn't know, which may not run it.
    // "shortcut": the entry only hands its program `shortcutTo` (a
    // document, a folder or a link); keptProgram is then empty, as the
    // program is no part of the app at all.
    std::string keptProgram;
    std::string keptBecause;
    std::string shortcutTo;
    // The kept program, or the release folder holding it, when it may run
    // as this app (all but an interpreter, which runs for any program):
    // the running check looks for it as it looks for the bundle.
    std::string keptProgramOfItsOwn() const;
    // The file its entry finally runs when that is this app's own program
    // (for an interpreter given a script, the script): a process running it
    // shows the app runs. Empty for a sandboxed app, a shortcut to another
    // app's program and an entry that runs a module or a command.
    std::string ownProgram;

    // Two entries may run one program (an office suite's Writer and Calc):
    // an application is known by its desktop id.
    const std::string& id() const { return desktopID; }

    std::vector<SupportItem> removableSupportItems() const;   // claimants below 2, the user's own
    std::vector<SupportItem> preselectedSupportItems() const; // removable, safe and the user's own
    std::vector<SupportItem> sharedSupportItems() const;      // claimants 2 or more
    std::vector<std::string> licencesInRemovableItems() const;
    bool isPartlyUnreadable() const;
    std::int64_t totalBytes() const; // bundleSize plus every support item
    // Only apps the user installed by hand (AppImage, user-local) are ever
    // moved to the Trash; system apps and this program itself never.
    bool canBeRemoved() const { return !isSystemApp && !isSelf; }
    std::string lastUsedText() const;
    std::string removalNote() const;

    // Larger total first.
    static bool largerFirst(const InstalledApp& a, const InstalledApp& b);
};

// Support data whose application is gone, or a large folder that no
// installed application's name claims.
struct Leftover {
    std::string path;
    std::string bundleID; // leftovers: the identifier-shaped key; unclaimed: the folder's name
    std::string category;
    std::int64_t size = 0; // as SupportItem::size
    std::optional<FileIdentity> identity;
    int daysSinceTouched = 0;
    std::vector<std::string> licences;
    int unreadable = 0;
    bool isUnclaimed = false;
    std::int64_t linkedOutside = 0; // as SupportItem::linkedOutside

    const std::string& id() const { return path; }
    std::string ageText() const;
};

// The live counters of an inventory scan. A phase announcement carries
// done, total and bytesInCurrent all 0.
struct AppScanProgress {
    std::string status;
    int done = 0;
    int total = 0;
    std::int64_t bytesInCurrent = 0;
    bool operator==(const AppScanProgress&) const = default;
};

// Whole days from `then` to `now` (Unix seconds), truncated, never below 0.
int wholeDaysSince(std::int64_t then, std::int64_t now);

} // namespace corvalinth
