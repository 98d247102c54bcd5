#pragma once

#include "cleanup/apps/app_records.h"
#include "model/removal/removal_run.h"
#include "model/removal/running_apps.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Moving application data to the Trash: leftovers of applications that are
// gone, folders no application claims, the ticked support data of one
// application, and the uninstall of one application (its program first,
// its support data only when the program moved). Applications managed by
// the system's software (packages, Flatpak, Snap) are never moved.
namespace corvalinth::model {

// Whether an application with this id is installed now.
using InstalledTest = std::function<bool(const std::string&)>;

// The folder an item of the user's data was measured under: the deepest of
// the home folder and the XDG base folders that holds it.
std::string measuredRootFor(const std::string& path, const std::string& home);

// Sentences of the receipts.
std::string runningAppReason(const InstalledApp& app, bool uninstalling);
extern const char* const kCannotUninstallItself;
extern const char* const kSystemAppNotMoved;
extern const char* const kBundleNotMoved;
extern const char* const kEntryOutsideOwnFolder;

// "Group Container" leftovers are never counted, described or moved.
bool isGroupContainer(const Leftover& item);

// Selection figures of the apps screen.
std::vector<SupportItem> selectedSupportItems(const InstalledApp& app, const std::set<std::string>& selected);
std::int64_t selectedSupportBytes(const InstalledApp& app, const std::set<std::string>& selected);
bool selectionIsAllSafe(const InstalledApp& app, const std::set<std::string>& selected);
std::int64_t safeAppSupportBytes(const std::vector<InstalledApp>& apps);
std::int64_t selectedLeftoverBytes(const std::vector<Leftover>& items, const std::set<std::string>& selected,
                                   bool skipGroupContainers);
std::vector<std::string> selectedLicences(const std::vector<Leftover>& items, const std::set<std::string>& selected,
                                          bool skipGroupContainers);

RemovalDecision prepareLeftoverRemoval(const std::vector<Leftover>& leftovers, const std::set<std::string>& selected,
                                       const std::string& home, InstalledTest isInstalled);
RemovalDecision prepareUnclaimedRemoval(const std::vector<Leftover>& unclaimed, const std::set<std::string>& selected,
                                        const std::string& home);
RemovalDecision prepareSupportDataRemoval(const InstalledApp& app, const std::set<std::string>& selected,
                                          const std::string& home, RunningAppsProvider running);
// What an uninstall moves, in the order it moves it: the program (or the
// entry, when the program stays), the user's own entry beside a program,
// then every support item no other app claims. Empty when the uninstall
// is refused whatever the disk says (this program, a system app, an entry
// outside the user's own applications folder).
std::vector<std::string> uninstallPaths(const InstalledApp& app, const std::string& applicationsFolder);
// `applicationsFolder`: the user's own folder of desktop entries; the
// application's entry is moved with its program when it lies there, and
// never from anywhere else.
RemovalDecision prepareUninstall(const InstalledApp& app, const std::string& home,
                                 const std::string& applicationsFolder, RunningAppsProvider running);

// Pruning after a run that moved something.
void pruneLeftovers(std::vector<Leftover>& items, std::set<std::string>& selected, const MovedPaths& moved);
// The application is the one with this desktop id.
void pruneSupportItems(std::vector<InstalledApp>& apps, const std::string& desktopID,
                       std::set<std::string>& selectedSupport, const MovedPaths& moved);
// Unticks whatever moved; removes the application (the one with its desktop
// id, and answers true) only when its program moved.
bool pruneUninstalled(std::vector<InstalledApp>& apps, const InstalledApp& app, std::set<std::string>& selectedSupport,
                      const MovedPaths& moved);

} // namespace corvalinth::model
