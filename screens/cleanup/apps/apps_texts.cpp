/*
 * Turns the app inventory's records into the wording a user reads: tab names, row labels, counts,
 * dialog titles and dialog messages. Each function takes what it needs as arguments and returns a
 * new text or list, so there is no order of calls to keep and no state beyond one constant product
 * name. Short helpers format sizes and names, and the long messages are put together from smaller
 * pieces: the clearing message from its consequence, path list and licence sentence, the uninstall
 * message from the kept, shortcut, path and licence pieces. Optional pieces come back empty when
 * they don't apply, so callers append them without a test. The path list and the licence sentence
 * bring their own leading blank line.
 */
#include "apps_texts.h"

#include "kit/text/kit_format.h"
#include "model/record_text.h"
#include "platform/xdg_paths.h"
#include "screens/cleanup/junk/junk_rules.h"
#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <algorithm>
#include <set>

namespace corvalinth::screens::cleanup::apps {

namespace {

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

// Names from the records go through the same conversion for display and for the filter, so a query
// is compared with the name as the user sees it.
QString name(const std::string& text)
{
    return model::shownText(text);
}

// Takes what follows the last slash: "/a/b.lic" gives "b.lic", and a name without a slash comes
// back whole. A path that ends in a slash gives an empty text.
QString lastComponent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return model::shownText(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Built during static initialisation, so the texts that name the product must not be asked for by
// another source file's static initialisers.
const QString kProduct = QString::fromUtf8(platform::kApplication);

} // namespace

QString tabRaw(Tab tab)
{
    // There is no default case, so a compiler can warn when a new tab is left out. The empty
    // return below is reached only by a value outside the enum.
    switch (tab) {
    case Tab::apps: return QStringLiteral("apps");
    case Tab::leftovers: return QStringLiteral("leftovers");
    case Tab::unclaimed: return QStringLiteral("unclaimed");
    }
    return {};
}

QString tabTitle(Tab tab)
{
    switch (tab) {
    case Tab::apps: return QStringLiteral("Applications");
    case Tab::leftovers: return QStringLiteral("Leftovers");
    case Tab::unclaimed: return QStringLiteral("Unclaimed");
    }
    return {};
}

// Goes through tabRaw instead of holding the strings a second time, so both directions agree. The
// comparison is exact, so "Apps" finds nothing. A new tab has to be added to this loop's list as
// well.
std::optional<Tab> tabFromRaw(const QString& raw)
{
    for (Tab tab : {Tab::apps, Tab::leftovers, Tab::unclaimed})
        if (tabRaw(tab) == raw)
            return tab;
    return std::nullopt;
}

// The applications tab goes in first and without a condition, so the result is never empty and
// currentTab's fallback is among the tabs offered.
std::vector<Tab> availableTabs(bool hasLeftovers, bool hasUnclaimed)
{
    std::vector<Tab> tabs{Tab::apps};
    if (hasLeftovers)
        tabs.push_back(Tab::leftovers);
    if (hasUnclaimed)
        tabs.push_back(Tab::unclaimed);
    return tabs;
}

// Only the answer falls back; the caller's stored choice is not touched. A user on the leftovers
// tab sees applications while there are no leftovers, and is back on leftovers once that tab is
// offered again, as long as the stored value stays.
Tab currentTab(Tab stored, const std::vector<Tab>& available)
{
    return std::find(available.begin(), available.end(), stored) != available.end() ? stored : Tab::apps;
}

// With "fire" the name "Firefox" matches; with "fire " it does not, because the trailing space is
// searched for too. An empty query lets every name through.
bool nameMatches(const QString& name, const QString& query)
{
    return query.isEmpty() || name.contains(query, Qt::CaseInsensitive);
}

// The result points into the vector passed in and keeps its order. It must not outlive that vector
// or be used after the vector is changed, and a temporary must not be passed if the result is
// kept.
std::vector<const InstalledApp*> filteredApps(const std::vector<InstalledApp>& apps, bool showSystemApps,
                                              const QString& query)
{
    std::vector<const InstalledApp*> out;
    for (const auto& app : apps)
        if ((showSystemApps || !app.isSystemApp) && nameMatches(name(app.name), query))
            out.push_back(&app);
    return out;
}

QString countLine(Tab tab, std::int64_t count, std::int64_t bytes)
{
    // Chained arg calls each fill the lowest marker still open, so their order has to follow the
    // markers: count, then word, then size.
    return QStringLiteral("%1 %2 \u00b7 %3")
        .arg(count)
        .arg(tab == Tab::apps ? QStringLiteral("shown") : QStringLiteral("found"))
        .arg(bytesText(bytes));
}

// Adds up every support item, including those shared with other apps. uninstallBytes counts only
// the removable ones, so the two figures can differ for the same app.
std::int64_t dataBytes(const InstalledApp& app)
{
    std::int64_t sum = 0;
    for (const auto& item : app.supportItems)
        sum += item.size;
    return sum;
}

bool isPackageManaged(const InstalledApp& app)
{
    return app.source == "package" || app.source == "flatpak" || app.source == "snap";
}

// The known sources are tested before the system flag, so an AppImage that is also marked as a
// system app still reads "AppImage". A source not listed here falls through to the flag and then
// to the last text.
QString sourceText(const InstalledApp& app)
{
    if (app.source == "flatpak")
        return QStringLiteral("Flatpak");
    if (app.source == "snap")
        return QStringLiteral("Snap");
    if (app.source == "package")
        return QStringLiteral("package");
    if (app.source == "appImage")
        return QStringLiteral("AppImage");
    // An entry of no package whose program lives outside the home folder.
    if (app.isSystemApp)
        return QStringLiteral("system");
    return QStringLiteral("installed by you");
}

QString cannotRemoveNote(const InstalledApp& app)
{
    // The system flag decides whether there is a note at all. A package-managed app without that
    // flag gets none; the source only chooses between the two wordings below.
    if (!app.isSystemApp)
        return {};
    if (isPackageManaged(app))
        return QStringLiteral("This app was installed by the system's software manager, so %1 can't move it and "
                              "will remove nothing. Uninstall it there, then clear what it left behind from "
                              "Leftovers.")
            .arg(kProduct);
    return QStringLiteral("The system won't let %1 move this app without an administrator password, so nothing "
                          "will be removed. Remove it as it was installed, then clear what it left behind from "
                          "Leftovers.")
        .arg(kProduct);
}

// Each figure appears on its own condition, so the result holds none, one or two. With 12 of 40
// apps done and no bytes counted yet, only "12 / 40" is shown; a total of 0 never shows as "0 /
// 0".
std::vector<ReadoutFigure> progressReadout(const AppScanProgress& progress)
{
    std::vector<ReadoutFigure> out;
    if (progress.total >= 1)
        out.push_back(
            {QStringLiteral("%1 / %2").arg(progress.done).arg(progress.total), QStringLiteral("apps measured")});
    if (progress.bytesInCurrent >= 1)
        out.push_back(
            {bytesText(progress.bytesInCurrent), QStringLiteral("counted in ") + model::shownText(progress.status)});
    return out;
}

QString licenceLikeNote(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    return QStringLiteral("%1 licence-like %2 inside")
        .arg(names.size())
        .arg(names.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"));
}

// Names at most two files and counts the rest: three paths ending in a.lic, b.key and c.lic give
// "a.lic, b.key and 1 more", while two paths give both names and no count.
QString licenceSentence(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    QStringList shown;
    for (std::size_t i = 0; i < names.size() && i < 2; ++i)
        shown << lastComponent(names[i]);
    QString joined = shown.join(QStringLiteral(", "));
    // The subtraction is unsigned and would wrap below 2, so it must stay behind this size test.
    if (names.size() >= 3)
        joined += QStringLiteral(" and %1 more").arg(names.size() - 2);
    // File names are joined in with plus signs and not through arg, so a percent sign in a name
    // stays as it is.
    return QStringLiteral("\n\nThis includes what looks like a licence \u2014 ") + joined
           + QStringLiteral(". If you reinstall, you may be asked for your key again.");
}

QString tierText(JunkTier tier)
{
    switch (tier) {
    case JunkTier::safe: return QStringLiteral("SAFE");
    case JunkTier::caution: return QStringLiteral("CAUTION");
    case JunkTier::review: return QStringLiteral("REVIEW");
    }
    return {};
}

// Worded for two claimants and up, the point from which isRemovable refuses an item: 2 reads
// "neither", 3 reads "any one of them".
QString sharedHelp(int claimants)
{
    if (claimants <= 2)
        return QStringLiteral("%1 installed apps answer to this name, so neither uninstall takes it.").arg(claimants);
    return QStringLiteral("%1 installed apps answer to this name, so uninstalling any one of them leaves it.")
        .arg(claimants);
}

QString includeLabel(const SupportItem& item, const InstalledApp& app)
{
    return QStringLiteral("Include %1 for %2, %3").arg(name(item.category), name(app.name), bytesText(item.size));
}

// An item goes only when at most one installed app claims it. For an app marked isSelf nothing is
// removable, whatever the claimant count.
bool isRemovable(const SupportItem& item, const InstalledApp& app)
{
    return !app.isSelf && item.claimants < 2;
}

FooterNote footerNote(int tickedCount, bool allSafe, const std::string& appName)
{
    // By what is ticked, not by its size: an empty folder can be ticked
    // and cleared like any other.
    if (tickedCount < 1)
        return {QStringLiteral("Nothing ticked."), QStringLiteral("quiet")};
    // Asked only after the empty case, so a caller whose allSafe is true for an empty selection
    // still gets "Nothing ticked."
    if (allSafe)
        return {name(appName) + QStringLiteral(" keeps working exactly as it is."), QStringLiteral("secondary")};
    return {QStringLiteral("Includes items %1 will not rebuild.").arg(name(appName)), QStringLiteral("warning")};
}

QString clearButtonTitle(std::int64_t selectedBytes)
{
    return QStringLiteral("Clear ") + bytesText(selectedBytes);
}

QStringList movingPathLines(const std::vector<std::string>& paths, const QString& home)
{
    const auto count = static_cast<qsizetype>(paths.size());
    // One line is given up for the "and more" line, so the list never exceeds the limit. Five
    // paths show all five; six show four and "and 2 more", so "and 1 more" never occurs.
    const qsizetype shown = count <= kListedMovingPaths ? count : kListedMovingPaths - 1;
    QStringList lines;
    for (qsizetype i = 0; i < shown; ++i)
        lines << kit::tildePath(model::shownText(paths[static_cast<std::size_t>(i)]), home);
    if (shown < count)
        lines << QStringLiteral("and %1 more").arg(count - shown);
    return lines;
}

QString movingPathsBlock(const std::vector<std::string>& paths, const QString& home)
{
    if (paths.empty())
        return {};
    return QStringLiteral("\n\nGoing to the Trash:\n") + movingPathLines(paths, home).join(QLatin1Char('\n'));
}

QString clearDataTitle(std::int64_t selectedBytes, const std::string& appName)
{
    // Both values go in with one arg call, which replaces the markers in a single pass. An app
    // name that itself contains "%2" is therefore not filled in by mistake.
    return QStringLiteral("Clear %1 of %2 data?").arg(bytesText(selectedBytes), name(appName));
}

namespace {

// What clearing an item of a category takes from the app that stays.
struct CategoryLoss {
    bool settings = false; // what the user set: the app starts as though new
    bool data = false;     // what the app keeps for the user
    bool history = false;  // what it remembers of earlier sessions
    bool login = false;    // its start at login
    // Leaves out login on purpose: losing the start at login takes nothing the app remembers, so
    // it gets a sentence of its own and its category is not listed among the losses.
    bool any() const { return settings || data || history; }
};

// Categories are matched by their exact text, and an unknown one counts as no loss. A new category
// that holds settings or user data has to be added here, or the dialog will say the app keeps its
// settings.
CategoryLoss lossOf(const std::string& category)
{
    if (category == "Configuration" || category == "Preferences")
        return {.settings = true};
    // Data folders hold settings beside the data (a browser profile, a
    // Flatpak app's whole home).
    if (category == "Application Support" || category == "Container" || category == "Group Container")
        return {.settings = true, .data = true};
    if (category == "State" || category == "Saved State")
        return {.history = true};
    if (category == "Launch Agent")
        return {.login = true};
    return {}; // caches, logs: rebuilt or never read
}

} // namespace

QString clearDataConsequence(const std::vector<SupportItem>& ticked, const std::string& appName)
{
    CategoryLoss loss;
    // A set, so several ticked items of one category name it once.
    std::set<std::string> listed; // ordered by plain character comparison
    for (const auto& item : ticked) {
        const CategoryLoss one = lossOf(item.category);
        loss.settings |= one.settings;
        loss.data |= one.data;
        loss.history |= one.history;
        loss.login |= one.login;
        if (one.any())
            listed.insert(item.category);
    }
    const QString app = name(appName);
    const QString login = QStringLiteral("no longer start at login");
    // Reached with an empty list of categories: everything ticked is either a cache-like item or a
    // login entry. Only the login entry changes the sentence.
    if (!loss.any())
        return loss.login ? QStringLiteral("%1 stays installed and keeps its settings, but will %2.").arg(app, login)
                          : QStringLiteral("%1 stays installed and keeps its settings.").arg(app);
    QStringList categories;
    for (const auto& category : listed)
        categories << name(category);
    QString text;
    // Settings lead the wording, since losing them makes the app start as new. "Configuration"
    // with "State" gives "its settings and history go"; adding "Container" gives "its settings,
    // data and history go".
    if (loss.settings) {
        QStringList goes{QStringLiteral("settings")};
        if (loss.data)
            goes << QStringLiteral("data");
        if (loss.history)
            goes << QStringLiteral("history");
        const QString nouns = goes.size() == 1 ? goes[0]
                                               : QStringList(goes.mid(0, goes.size() - 1)).join(QStringLiteral(", "))
                                                     + QStringLiteral(" and ") + goes.last();
        text = QStringLiteral("%1 stays installed, but this includes %2 \u2014 its %3 go, and it will start as though "
                              "newly installed.")
                   .arg(app, categories.join(QStringLiteral(", ")), nouns);
    } else {
        // Only history can be left at this point, because lossOf never sets data without settings.
        // A category that lost data alone would need its own wording here.
        text = QStringLiteral("%1 stays installed and keeps its settings, but this includes %2 \u2014 it loses its "
                              "history and the session it would restore.")
                   .arg(app, categories.join(QStringLiteral(", ")));
    }
    if (loss.login)
        text += QStringLiteral(" It will %1.").arg(login);
    return text;
}

QString clearDataMessage(const std::vector<SupportItem>& ticked, bool allSafe, const std::string& appName,
                         const QString& home)
{
    // A selection emptied under an open dialog (a rescan) moves nothing.
    if (ticked.empty())
        return QStringLiteral("Nothing is ticked, so nothing will move.");
    // The count, the consequence and the two lists below all come from the ticked items, while
    // allSafe is the caller's verdict and has to describe the same selection.
    QString text =
        QString::fromStdString(plainCountedNoun(static_cast<std::int64_t>(ticked.size()), "item")) + QStringLiteral(". ");
    text += clearDataConsequence(ticked, appName);
    text += allSafe ? QStringLiteral(" Everything ticked rebuilds on its own.")
                    : QStringLiteral(" Some of it does not rebuild \u2014 check the rows first.");
    // Licences of all ticked items are gathered first and worded once, so "and <n> more" counts
    // across the whole selection, not per item.
    std::vector<std::string> licences;
    std::vector<std::string> paths;
    for (const auto& item : ticked) {
        licences.insert(licences.end(), item.licences.begin(), item.licences.end());
        paths.push_back(item.path);
    }
    text += movingPathsBlock(paths, home);
    return text + licenceSentence(licences);
}

QString uninstallTitle(const InstalledApp& app)
{
    return QStringLiteral("Uninstall %1?").arg(name(app.name));
}

// The app itself plus its removable support items. Items kept because another app claims them are
// left out, so the button's figure covers only what the uninstall takes.
std::int64_t uninstallBytes(const InstalledApp& app)
{
    std::int64_t sum = app.bundleSize;
    for (const auto& item : app.removableSupportItems())
        sum += item.size;
    return sum;
}

QString uninstallButtonTitle(const InstalledApp& app)
{
    return QStringLiteral("Move %1 to Trash").arg(bytesText(uninstallBytes(app)));
}

namespace {
// The program a shortcut hands its item to, as the entry finds it (a link
// on the PATH by its own name); empty when it finds none.
QString shortcutProgram(const InstalledApp& app, const QString& home)
{
    return app.executable.empty() ? QString() : kit::tildePath(model::shownText(app.executable), home);
}
} // namespace

QString keptNote(const InstalledApp& app, const QString& home)
{
    // Comes before the keptProgram test because a shortcut's program is taken from executable.
    // After that test, a shortcut with an empty keptProgram would lose its note.
    if (app.keptBecause == "shortcut") {
        const QString program = shortcutProgram(app, home);
        return program.isEmpty()
                   ? QStringLiteral("Only the shortcut went.")
                   : QStringLiteral("Only the shortcut went: its program %1 stays where it is.").arg(program);
    }
    if (app.keptProgram.empty())
        return {};
    const QString kept = kit::tildePath(model::shownText(app.keptProgram), home);
    if (app.keptBecause == "folder")
        return QStringLiteral("Its folder %1 stays where it is, with the program and everything else inside.")
            .arg(kept);
    // These four reasons share one short sentence after the removal; uninstallMessage explains
    // each of them before it. A reason unknown here gives an empty note.
    if (app.keptBecause == "shared" || app.keptBecause == "interpreter" || app.keptBecause == "script"
        || app.keptBecause == "handed")
        return QStringLiteral("Its program %1 stays where it is.").arg(kept);
    return {};
}

QString shortcutNote(const InstalledApp& app, const QString& home)
{
    if (app.keptBecause != "shortcut")
        return {};
    // The opened item is named in both wordings; only the program can be missing, and then the
    // sentence speaks of it without a path.
    const QString item = kit::tildePath(model::shownText(app.shortcutTo), home);
    const QString program = shortcutProgram(app, home);
    if (program.isEmpty())
        return QStringLiteral("It is a shortcut that opens %1: what it opens and the program that opens it stay "
                              "where they are, with their data.")
            .arg(item);
    return QStringLiteral("It is a shortcut that opens %1 with %2: the program, its data and what it opens stay "
                          "where they are.")
        .arg(item, program);
}

QString uninstallMessage(const InstalledApp& app, bool needsAdministrator, const std::vector<std::string>& moving,
                         const QString& home)
{
    QString text;
    if (needsAdministrator)
        text += QStringLiteral("The system won't let %1 move this app without an administrator password, so "
                               "nothing will be removed. Move it to the Trash in your file manager, then clear "
                               "what it left behind from Leftovers.\n\n")
                    .arg(kProduct);
    const auto k = static_cast<std::int64_t>(app.removableSupportItems().size());
    // Only the menu entry moves when the path to be moved is the desktop file itself. The
    // emptiness test matters: without it, two empty paths would compare equal and count as an
    // entry.
    const bool entryOnly = !app.desktopFile.empty() && app.bundlePath == app.desktopFile;
    // The program is not the app's alone when only its entry moves.
    const QString what = entryOnly ? QStringLiteral("The app's menu entry") : QStringLiteral("The app");
    // An app that keeps nothing in the home folder goes alone.
    if (k == 0)
        text += what + QStringLiteral(" goes to the Trash. ");
    else
        text += QStringLiteral("%1 and %2 in your home folder go to the Trash. ")
                    .arg(what, QString::fromStdString(plainCountedNoun(k, "support item")));
    if (entryOnly) {
        // Say what stays.
        const QString program = kit::tildePath(model::shownText(app.keptProgram), home);
        // Each reason explains why the program stays. A new reason needs a branch here as well as
        // in keptNote, since an unknown one adds no sentence and the dialog would not mention the
        // program that stays.
        if (app.keptBecause == "shared")
            text += QStringLiteral("Its program %1 stays where it is: another app runs it too. ").arg(program);
        else if (app.keptBecause == "interpreter")
            text += QStringLiteral("Its program %1 stays where it is: it is an interpreter other programs may need. ")
                        .arg(program);
        else if (app.keptBecause == "script")
            text += QStringLiteral("Its program %1 stays where it is: it is a script in a folder other programs share, "
                                   "and may start one of them. ")
                        .arg(program);
        else if (app.keptBecause == "handed")
            text += QStringLiteral("Its program %1 stays where it is: the entry only hands it to another program, "
                                   "so it may not be this app's own. ")
                        .arg(program);
        else if (app.keptBecause == "folder")
            text += keptNote(app, home) + QLatin1Char(' ');
        else if (app.keptBecause == "shortcut")
            text += shortcutNote(app, home) + QLatin1Char(' ');
    }
    // Ends without a space because what follows, the path list or the paragraph on user data,
    // starts with a blank line.
    if (app.isRunning)
        text += QStringLiteral("It's running right now \u2014 quit it first, or the removal will be refused.");
    // Nothing moves when the system refuses the program.
    if (!needsAdministrator)
        text += movingPathsBlock(moving, home);
    text += QStringLiteral("\n\nOnly your user data is included. Anything installed for all users \u2014 "
                           "system services, packages, other users' settings \u2014 stays where it is.");
    // Only licences in items that will move are mentioned; one in a shared folder that stays gives
    // no warning.
    text += licenceSentence(app.licencesInRemovableItems());
    const auto shared = app.sharedSupportItems().size();
    if (shared == 1)
        text += QStringLiteral("\n\n1 folder is being kept: another installed app answers to the same name.");
    else if (shared > 1)
        text += QStringLiteral("\n\n%1 folders are being kept: another installed app answers to the same name.")
                    .arg(shared);
    if (app.isPartlyUnreadable())
        text += QStringLiteral("\n\nSome folders inside couldn't be read, so the figure above is a floor, not the "
                               "total.");
    return text;
}

// An unread application folder may hold the very app that owns an item listed here, so an
// incomplete search adds its warning to the usual advice.
QString leftoversHeaderDetail(bool searchWasComplete)
{
    const QString base = QStringLiteral("no installed app claims these \u2014 check the name before ticking");
    if (searchWasComplete)
        return base;
    return base + QStringLiteral(" \u00b7 some application folders could not be read, so the search was incomplete");
}

QString leftoversTitle(std::int64_t bytes)
{
    return QStringLiteral("Move %1 of leftovers to the Trash?").arg(bytesText(bytes));
}

QString leftoversMessage(const std::vector<std::string>& licences)
{
    return QStringLiteral("No installed app claims these. Check each name before moving it to the Trash. Items "
                          "still in the Trash can generally be restored in your file manager.")
           + licenceSentence(licences);
}

QString unclaimedTitle(std::int64_t bytes)
{
    return QStringLiteral("Move %1 to the Trash?").arg(bytesText(bytes));
}

QString unclaimedMessage(const std::vector<std::string>& licences)
{
    // The wording differs from the leftovers message because the match is weaker: a folder name,
    // not an app identifier. The licence sentence adds nothing when the list is empty.
    return QStringLiteral("These were matched by folder name, not app identifier. Make sure you recognise each "
                          "one. Everything goes to the Trash and can be put back.")
           + licenceSentence(licences);
}

QString leftoverCheckLabel(const Leftover& item)
{
    QString label = QStringLiteral("Select %1 %2, %3")
                        .arg(item.isUnclaimed ? QStringLiteral("unclaimed folder") : QStringLiteral("leftover"),
                             name(item.bundleID), bytesText(item.size));
    // Read with the size, so a screen reader hears why it frees so little.
    if (const auto note = junk::sharedFilesNote(item.size + item.linkedOutside, item.linkedOutside))
        label += QStringLiteral(", ") + QString::fromStdString(*note);
    return label;
}

} // namespace corvalinth::screens::cleanup::apps
