/*
 * Turns what is recorded about an installed app, its support items and leftovers into removal
 * choices and short texts. The removable list is the base: the preselected items and the licences
 * to warn about are drawn from it, so a rule added there reaches both. The shared list and the
 * check for unreadable parts go through all support items instead. The app's methods here are
 * const and hand out copies, so changing a returned item leaves the app as it was.
 */
#include "cleanup/apps/app_records.h"

#include "platform/xdg_paths.h"

namespace corvalinth {

std::string InstalledApp::keptProgramOfItsOwn() const
{
    // An empty result means either that the kept program is an interpreter or that none is
    // recorded; callers cannot tell the two apart.
    return keptBecause == "interpreter" ? std::string() : keptProgram;
}

// The first match wins and categories are compared exactly, so "caches" in lower case would fall
// through to the last line.
std::pair<JunkTier, std::string> SupportItem::tierAndConsequence(const std::string& category,
                                                                 const std::vector<std::string>& licences)
{
    // Tested before the category: a "Caches" item with a licence gets review, not safe.
    if (!licences.empty())
        return {JunkTier::review, "Holds what looks like a licence key."};
    if (category == "Caches")
        return {JunkTier::safe, "Rebuilt as the app runs."};
    if (category == "Logs")
        return {JunkTier::safe, "Diagnostic text. Nothing reads it but you."};
    if (category == "Saved State")
        return {JunkTier::safe, "Window positions. Restored on next launch."};
    if (category == "Web Storage" || category == "WebKit Data" || category == "Cookies")
        return {JunkTier::caution, "You will be signed out of anything it remembers."};
    if (category == "Launch Agent")
        return {JunkTier::caution, "Stops the app starting at login."};
    if (category == "Preferences" || category == "Configuration")
        return {JunkTier::review, "Every setting you have changed."};
    if (category == "Container" || category == "Group Container")
        return {JunkTier::review, "The app's own storage — documents included."};
    if (category == "Application Support")
        return {JunkTier::review, "Settings and data the app expects to find."};
    // The XDG state folder holds histories and what the app reopens at its
    // next start: the user's, so left for review like the settings.
    if (category == "State")
        return {JunkTier::review, "History and session state the app restores at its next start."};
    // A category without a line above lands on review, a tier that preselectedSupportItems()
    // leaves out.
    return {JunkTier::review, "Not recognised, so it is left for you to judge."};
}

std::vector<SupportItem> InstalledApp::removableSupportItems() const
{
    std::vector<SupportItem> out;
    // Another user's data is theirs to remove: the move would refuse it, so
    // no uninstall, clear or total takes it in.
    for (const auto& item : supportItems)
        if (item.claimants < 2 && !item.otherOwner)
            out.push_back(item);
    return out;
}

std::vector<SupportItem> InstalledApp::preselectedSupportItems() const
{
    std::vector<SupportItem> out;
    // Starting from the removable items keeps a cache claimed by two apps from being preselected,
    // though its tier is safe.
    for (const auto& item : removableSupportItems())
        if (item.tier == JunkTier::safe && !item.otherOwner)
            out.push_back(item);
    return out;
}

std::vector<SupportItem> InstalledApp::sharedSupportItems() const
{
    // Another user's item with fewer than two claimants is neither here nor among the removable
    // ones.
    std::vector<SupportItem> out;
    for (const auto& item : supportItems)
        if (item.claimants >= 2)
            out.push_back(item);
    return out;
}

std::vector<std::string> InstalledApp::licencesInRemovableItems() const
{
    std::vector<std::string> out;
    // Licences keep the order of their items, and one found in two items is listed twice.
    for (const auto& item : removableSupportItems())
        out.insert(out.end(), item.licences.begin(), item.licences.end());
    return out;
}

bool InstalledApp::isPartlyUnreadable() const
{
    if (bundleUnreadable > 0)
        return true;
    // Shared items and other users' items count too, so this can be true when all removable items
    // were read in full.
    for (const auto& item : supportItems)
        if (item.unreadable > 0)
            return true;
    return false;
}

std::int64_t InstalledApp::totalBytes() const
{
    std::int64_t total = bundleSize;
    for (const auto& item : supportItems)
        total += item.size;
    return total;
}

std::string InstalledApp::lastUsedText() const
{
    if (isRunning)
        return "in use now";
    // Linux keeps no reliable "last opened" record: absence of one says
    // nothing about whether the app was ever opened.
    if (!lastUsedDays)
        return "no record of use";
    int n = *lastUsedDays;
    if (n < 1)
        return "used today";
    if (n == 1)
        return "used yesterday";
    if (n <= 29)
        return "used " + std::to_string(n) + "d ago";
    // Years are tested before months, which take what is left: 59 days give "1mo", 364 give
    // "12mo", 800 give "2y".
    if (n >= 365)
        return "used " + std::to_string(n / 365) + "y ago";
    return "used " + std::to_string(n / 30) + "mo ago";
}

std::string InstalledApp::removalNote() const
{
    if (isSystemApp)
        return "System apps can't be removed this way — remove them with your software manager.";
    if (!isSelf)
        return "Moves the app and every support file to the Trash";
    const std::string product = platform::kApplication;
    return product + " never removes its own files from inside itself. Drag " + product
           + " to the Trash in your file manager instead.";
}

bool InstalledApp::largerFirst(const InstalledApp& a, const InstalledApp& b)
{
    // Strictly greater, as std::sort requires: two apps of equal size must compare false both
    // ways.
    return a.totalBytes() > b.totalBytes();
}

std::string Leftover::ageText() const
{
    int n = daysSinceTouched;
    if (n < 1)
        return "touched today";
    if (n == 1)
        return "untouched 1 day";
    if (n <= 29)
        return "untouched " + std::to_string(n) + " days";
    // The plural starts where the division first gives 2: 59 / 30 is "1 month", 60 / 30 is "2
    // months". Years do the same at 730.
    if (n <= 364)
        return "untouched " + std::to_string(n / 30) + " month" + (n < 60 ? "" : "s");
    return "untouched " + std::to_string(n / 365) + " year" + (n < 730 ? "" : "s");
}

int wholeDaysSince(std::int64_t then, std::int64_t now)
{
    // Counts full spans of 86400 seconds, not calendar days: 47 hours give 1. A time in the future
    // gives 0.
    std::int64_t d = (now - then) / 86400;
    return d < 1 ? 0 : static_cast<int>(d);
}

} // namespace corvalinth
