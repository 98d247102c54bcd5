/*
 * Turns scan results that are already collected into the lines of a plain-text report, working on
 * nothing but its arguments. Each append function adds to the caller's vector, so the layout rests
 * on the call order: headerLines, appendDeveloperJunk, appendApps, appendClosing, then joined.
 * headerLines ends with a blank line, so the first junk section opens without one; the sections
 * after it push their own. Item lines combine a tick mark, a size and a home-relative path, some
 * with a tier label, and the fixed widths of tierLabel and sizeField keep the columns aligned.
 */
#include "cleanup/report/diagnostic_report.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace corvalinth {

namespace {
constexpr const char* kDash = " \u2014 ";

std::string padded(std::string text, std::size_t width)
{
    // Cut or pad by bytes: every text that reaches a column here is ASCII.
    text.resize(width, ' ');
    return text;
}

// Round half to even at `decimals` places, as the platform number formatter does.
double roundedHalfEven(double value, int decimals)
{
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    double floor = std::floor(scaled);
    double fraction = scaled - floor;
    double result;
    // The 1e-9 margin lets a fraction that binary arithmetic left just beside one half still count
    // as a tie. A tie goes to the even neighbour: 1.25 at one decimal scales to 12.5 and gives
    // 1.2, while 1.75 scales to 17.5 and gives 1.8.
    if (fraction > 0.5 + 1e-9)
        result = floor + 1;
    else if (fraction < 0.5 - 1e-9)
        result = floor;
    else
        result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
    return result / scale;
}

std::string numberText(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros may go only when there is a decimal point; without this test "100" would shrink to
    // "1". "1.50" becomes "1.5", and "2.00" loses its zeros and then the point.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

// Ticked is tested first and wins whatever offered says; "( )" needs both to be false.
std::string mark(bool ticked, bool offered)
{
    return ticked ? "[x]" : offered ? "[ ]" : "( )";
}

// Counts all items, including those too small to get a line of their own, because appendApps both
// sorts and filters apps by this sum.
std::int64_t supportTotal(const DiagnosticReport::App& app)
{
    std::int64_t total = 0;
    for (const auto& item : app.supportItems)
        total += item.size;
    return total;
}
} // namespace

// A value other than 0 or 1 falls through to "Review". "Rebuilds" fills the 8 columns exactly, so
// a longer label would be cut by padded.
std::string DiagnosticReport::tierLabel(int tier)
{
    return padded(tier == 0 ? "Safe" : tier == 1 ? "Rebuilds" : "Review", 8);
}

std::string DiagnosticReport::byteCountText(std::int64_t bytes)
{
    // Decimal units in file style: whole bytes below 1,000, whole KB, MB with
    // one decimal, GB and above with two, trailing zeros dropped.
    if (bytes == 0)
        return "Zero KB";
    const std::string sign = bytes < 0 ? "-" : "";
    // The magnitude as an unsigned value, so INT64_MIN has one too.
    std::uint64_t magnitude =
        bytes < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    if (magnitude < 1000)
        return sign + std::to_string(magnitude) + (magnitude == 1 ? " byte" : " bytes");
    // The two tables are read with the same index, and the loop below is bounded by units alone: a
    // unit added there needs its decimals too.
    static const char* units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    static const int decimals[] = {0, 1, 2, 2, 2, 2};
    double value = static_cast<double>(magnitude) / 1000.0;
    std::size_t unit = 0;
    // The rounded value decides the step, so "1000 KB" is never printed: 999,500 bytes is 999.5
    // KB, which rounds to 1000, moves on to 0.9995 MB and prints as "1 MB".
    while (unit + 1 < std::size(units) && roundedHalfEven(value, decimals[unit]) >= 1000.0) {
        value /= 1000.0;
        ++unit;
    }
    return sign + numberText(roundedHalfEven(value, decimals[unit]), decimals[unit]) + " " + units[unit];
}

// Nine characters hold the longest texts for sizes of zero or more, such as "999 bytes" and
// "999.99 GB".
std::string DiagnosticReport::sizeField(std::int64_t bytes)
{
    return padded(byteCountText(bytes), 9);
}

// Expects home without a trailing slash. The character after the prefix must be "/", so with home
// "/home/ann" the path "/home/ann/x" becomes "~/x", while "/home/anna" stays whole. An empty home
// shortens no non-empty path.
std::string DiagnosticReport::homeRelative(const std::string& path, const std::string& home)
{
    if (path == home)
        return "~";
    if (!home.empty() && path.size() > home.size() && path.compare(0, home.size(), home) == 0
        && path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}

std::vector<std::string> DiagnosticReport::headerLines(const Header& header)
{
    // Labels are 19 characters wide so the values line up.
    return {
        "Corvalinth diagnostic report",
        "Nothing was deleted or changed, and nothing was sent anywhere.",
        "Your home folder is shown as ~. Folder names inside it are shown as they are \u2014",
        "read this before you send it, and remove any line you would rather keep private.",
        "",
        "App version:       " + header.appVersion,
        "System:            " + header.system,
        "Processor:         " + header.processor,
        "Language / region: " + header.language + " / " + header.region,
        "",
        "Legend: [x] ticked for you   [ ] offered, not ticked   ( ) shown only, cannot be removed",
        "",
    };
}

void DiagnosticReport::appendDeveloperJunk(std::vector<std::string>& lines, const DeveloperJunk& junk,
                                           const std::string& home)
{
    lines.push_back("== Developer Junk: known locations ==");
    for (const auto& f : junk.findings) {
        std::string line = mark(junk.preselectedIDs.count(f.id) > 0, f.removable) + " " + tierLabel(f.tier) + " "
                           + sizeField(f.size) + " " + f.title + kDash + homeRelative(f.path, home);
        if (f.hasLicences)
            line += "  \u00b7 looks like a licence inside";
        lines.push_back(line);
    }
    if (junk.findings.empty())
        lines.push_back("   (none found)");

    lines.push_back("");
    lines.push_back("== Developer Junk: node_modules ==");
    for (const auto& n : junk.nodeModules) {
        // Both ages must reach 90 days and the project's activity must be fully known. A folder
        // untouched for 120 days in a project touched 30 days ago is offered but not ticked.
        bool ticked = n.projectActivityComplete && n.daysSinceTouched >= 90 && n.projectDaysSinceTouched >= 90;
        lines.push_back(mark(ticked, true) + " " + sizeField(n.size) + " " + homeRelative(n.path, home) + kDash
                        + n.detailText);
    }
    if (junk.nodeModules.empty())
        lines.push_back("   (none found)");
    if (!junk.nodeModulesSearchWasComplete)
        lines.push_back("   (search stopped early: too many folders)");

    lines.push_back("");
    lines.push_back("== Developer Junk: found in standard cache locations ==");
    // Discovered caches are never ticked, whatever their size. Only the first owner is named, and
    // both endings bring their own leading space, which is why kDash is not used here.
    for (const auto& c : junk.candidates)
        lines.push_back(mark(false, c.removable) + " " + sizeField(c.size) + " " + homeRelative(c.path, home)
                        + " \u2014" + (c.owners.empty() ? std::string(" no owner") : " owner " + c.owners.front()));
    if (junk.candidates.empty())
        lines.push_back("   (none above " + sizeField(50'000'000) + ")"); // the field keeps its blanks

    lines.push_back("");
    lines.push_back("== Developer Junk: large folders shown for review ==");
    for (const auto& r : junk.reviewItems)
        lines.push_back("( ) " + sizeField(r.size) + " " + homeRelative(r.path, home) + kDash + r.title);
    if (junk.unreadableRoots > 0)
        lines.push_back("   " + std::to_string(junk.unreadableRoots) + " location(s) could not be read");
}

void DiagnosticReport::appendApps(std::vector<std::string>& lines, const Apps& inventory, const std::string& home)
{
    lines.push_back("");
    lines.push_back("== Apps: data each app keeps (items over 1 MB) ==");
    // Counts the whole inventory, so the number can be larger than the count of apps listed below,
    // where small ones are skipped.
    std::string count = "   " + std::to_string(inventory.apps.size()) + " apps found";
    if (!inventory.searchedEverywhere)
        count += " \u2014 some application folders could not be read";
    lines.push_back(count);

    // Sorting pointers leaves the const inventory as it is and copies no app with its item list.
    // The stable sort keeps inventory order between apps of equal total, so the same input gives
    // the same report.
    std::vector<const App*> apps;
    for (const auto& app : inventory.apps)
        apps.push_back(&app);
    std::stable_sort(apps.begin(), apps.end(),
                     [](const App* a, const App* b) { return supportTotal(*a) > supportTotal(*b); });
    for (const App* app : apps) {
        bool unreadableItem = std::any_of(app->supportItems.begin(), app->supportItems.end(),
                                          [](const SupportItem& i) { return i.unreadable > 0; });
        // The limit is strict: a total of exactly 1,000,000 bytes does not qualify. Anything
        // unreadable brings the app in at any size. An app with three readable items of 400,000
        // bytes passes with 1,200,000, yet shows its heading alone, since no item passes the limit
        // below.
        if (!(supportTotal(*app) > 1'000'000 || app->bundleUnreadable > 0 || unreadableItem))
            continue;
        std::vector<std::string> tags;
        if (app->isSystemApp)
            tags.push_back("system");
        if (app->isSelf)
            tags.push_back("this app");
        std::string line = "-- " + app->name + " (" + app->bundleID + ")";
        // At most two tags can be set above, so these two cases are enough; a third tag would need
        // a real join here.
        if (!tags.empty())
            line += " [" + (tags.size() == 2 ? tags[0] + ", " + tags[1] : tags[0]) + "]";
        lines.push_back(line);

        std::vector<const SupportItem*> items;
        for (const auto& item : app->supportItems)
            items.push_back(&item);
        std::stable_sort(items.begin(), items.end(),
                         [](const SupportItem* a, const SupportItem* b) { return a->size > b->size; });
        // Small items are skipped rather than ending the loop, because a small but unreadable item
        // can still follow in the descending order. An item claimed by two or more apps gets "(
        // )"; with fewer claimants it is offered, and ticked only at tier 0. One claimant and tier
        // 1 therefore gives "[ ]".
        for (const SupportItem* item : items) {
            if (!(item->size > 1'000'000 || item->unreadable > 0))
                continue;
            // An unreadable item is listed without a note: the note would
            // name a permission this system does not have.
            lines.push_back("   " + mark(item->claimants < 2 && item->tier == 0, item->claimants < 2) + " "
                            + tierLabel(item->tier) + " " + sizeField(item->size) + " " + item->category + ": "
                            + homeRelative(item->path, home));
        }
    }

    lines.push_back("");
    lines.push_back("== Apps: leftovers of apps no longer installed ==");
    // Leftovers are never ticked for the user, and those in the "Group Container" category are
    // shown without being offered.
    for (const auto& l : inventory.leftovers)
        lines.push_back(mark(false, l.category != "Group Container") + " " + tierLabel(l.tier) + " " + sizeField(l.size)
                        + " " + homeRelative(l.path, home) + kDash + l.ageText);
    if (inventory.leftovers.empty())
        lines.push_back("   (none)");

    lines.push_back("");
    lines.push_back("== Apps: folders no installed app's name matches ==");
    // These lines carry no tier label, so their size column starts further left than in the
    // leftovers section.
    for (const auto& l : inventory.unclaimed)
        lines.push_back("[ ] " + sizeField(l.size) + " " + homeRelative(l.path, home) + kDash + l.ageText);
    if (inventory.unclaimed.empty())
        lines.push_back("   (none)");
}

void DiagnosticReport::appendClosing(std::vector<std::string>& lines)
{
    lines.push_back("");
    lines.push_back("If anything above is marked [x] or [ ] and should never be deleted, that is the");
    lines.push_back("line to send. So is any large folder of junk the report missed.");
}

// Each line gets its newline, the last one too, which matches how printForCommandLine writes them;
// changing one without the other would make the two outputs differ. An empty list gives an empty
// text.
std::string DiagnosticReport::joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace corvalinth
