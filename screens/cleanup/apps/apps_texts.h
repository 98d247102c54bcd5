#pragma once

#include "cleanup/apps/app_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Every sentence, title and count the apps screen shows, as plain functions
// over the inventory's records, so each can be checked against its cases.
namespace corvalinth::screens::cleanup::apps {

// The screen's three tabs, by their raw names "apps", "leftovers", "unclaimed".
enum class Tab { apps, leftovers, unclaimed };
QString tabRaw(Tab tab);
QString tabTitle(Tab tab);
// No tab for any other raw value.
std::optional<Tab> tabFromRaw(const QString& raw);
// Applications always; leftovers and unclaimed only when they hold anything.
std::vector<Tab> availableTabs(bool hasLeftovers, bool hasUnclaimed);
// The stored choice while it is offered, else the applications.
Tab currentTab(Tab stored, const std::vector<Tab>& available);

// The filter: system apps only when asked for; the query (untrimmed) is
// looked for in the name alone, ignoring case.
bool nameMatches(const QString& name, const QString& query);
std::vector<const InstalledApp*> filteredApps(const std::vector<InstalledApp>& apps, bool showSystemApps,
                                              const QString& query);
// "<n> shown · <size>" on the applications tab, "<n> found · <size>" elsewhere.
QString countLine(Tab tab, std::int64_t count, std::int64_t bytes);
std::int64_t dataBytes(const InstalledApp& app);

// Where the application came from, shown after its name.
QString sourceText(const InstalledApp& app);
// Why an application the system's software manages can't be removed here
// (empty for one that can).
QString cannotRemoveNote(const InstalledApp& app);
bool isPackageManaged(const InstalledApp& app);

// The measuring state's readout: [{value, label}] for the apps measured
// and the bytes counted in the current one.
struct ReadoutFigure {
    QString value;
    QString label;
};
std::vector<ReadoutFigure> progressReadout(const AppScanProgress& progress);

// "1 licence-like file inside" / "<n> licence-like files inside"; empty for none.
QString licenceLikeNote(const std::vector<std::string>& names);
// Two line breaks and the sentence naming the first two licence-like files;
// empty for none.
QString licenceSentence(const std::vector<std::string>& names);

// Support-item texts.
QString tierText(JunkTier tier);
QString sharedHelp(int claimants);
QString includeLabel(const SupportItem& item, const InstalledApp& app);
bool isRemovable(const SupportItem& item, const InstalledApp& app);

// The open row's footer note and its tone ("quiet", "secondary", "warning").
struct FooterNote {
    QString text;
    QString tone;
};
FooterNote footerNote(int tickedCount, bool allSafe, const std::string& appName);
QString clearButtonTitle(std::int64_t selectedBytes);

// The paths a removal moves, as the lines listed in its confirmation (the
// home shown as "~"): every path while there are at most
// kListedMovingPaths, else the first kListedMovingPaths - 1 and
// "and <n> more".
inline constexpr int kListedMovingPaths = 5;
QStringList movingPathLines(const std::vector<std::string>& paths, const QString& home);
// A blank line, "Going to the Trash:" and the lines above; empty for no paths.
QString movingPathsBlock(const std::vector<std::string>& paths, const QString& home);

// Clearing the ticked data of one application.
QString clearDataTitle(std::int64_t selectedBytes, const std::string& appName);
// What the app that stays loses, by the categories of what is ticked: its
// settings (and data, history), only its history, or nothing it remembers;
// and its start at login.
QString clearDataConsequence(const std::vector<SupportItem>& ticked, const std::string& appName);
QString clearDataMessage(const std::vector<SupportItem>& ticked, bool allSafe, const std::string& appName,
                         const QString& home);

// Uninstalling one application.
QString uninstallTitle(const InstalledApp& app);
std::int64_t uninstallBytes(const InstalledApp& app);
QString uninstallButtonTitle(const InstalledApp& app);
// What an uninstall leaves of an app whose program is not its alone to
// move (shared, an interpreter, a release folder, a shortcut's program),
// for the receipt; empty when the program goes with the app.
QString keptNote(const InstalledApp& app, const QString& home);
// For a shortcut's uninstall dialog: what it opens, with which program,
// and that both stay; empty for an app that is no shortcut.
QString shortcutNote(const InstalledApp& app, const QString& home);
// `moving`: what the uninstall moves (see model::uninstallPaths).
QString uninstallMessage(const InstalledApp& app, bool needsAdministrator, const std::vector<std::string>& moving,
                         const QString& home);

// The leftovers and unclaimed tabs.
QString leftoversHeaderDetail(bool searchWasComplete);
QString leftoversTitle(std::int64_t bytes);
QString leftoversMessage(const std::vector<std::string>& licences);
QString unclaimedTitle(std::int64_t bytes);
QString unclaimedMessage(const std::vector<std::string>& licences);
QString leftoverCheckLabel(const Leftover& item);

} // namespace corvalinth::screens::cleanup::apps
