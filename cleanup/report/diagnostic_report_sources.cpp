#include "cleanup/report/diagnostic_report.h"

#include "cleanup/apps/app_inventory.h"
#include "cleanup/junk/dev_junk_scanner.h"

#include "platform/cpu_info.h"
#include "platform/os_release.h"
#include "platform/worker_thread.h"
#include "platform/xdg_paths.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <pthread.h>

namespace corvalinth {

namespace {
// A POSIX locale name ("en_GB.UTF-8@euro") without codeset and modifier;
// empty for the C and POSIX locales.
std::string localeBase(std::string name)
{
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return {};
    return name;
}

std::string firstSet(std::initializer_list<const char*> variables)
{
    for (const char* variable : variables)
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return {};
}

// The user's first preferred language as a language tag ("en-GB"), from
// LANGUAGE (a list), else the locale that messages use.
std::string preferredLanguage()
{
    std::string list = firstSet({"LANGUAGE"});
    std::string first = localeBase(list.substr(0, list.find(':')));
    if (first.empty())
        first = localeBase(firstSet({"LC_ALL", "LC_MESSAGES", "LANG"}));
    for (char& c : first)
        if (c == '_')
            c = '-';
    return first.empty() ? "?" : first;
}

// The region of the locale that formats numbers ("GB" of "en_GB.UTF-8").
std::string localeRegion()
{
    std::string base = localeBase(firstSet({"LC_ALL", "LC_NUMERIC", "LANG"}));
    auto underscore = base.find('_');
    std::string region = underscore == std::string::npos ? "" : base.substr(underscore + 1);
    return region.empty() ? "?" : region;
}
} // namespace

DiagnosticReport::Header DiagnosticReport::systemHeader(const std::string& appVersion)
{
    Header header;
    header.appVersion = appVersion;
    header.system = platform::osVersionString();
    header.processor = platform::processorName();
    header.language = preferredLanguage();
    header.region = localeRegion();
    return header;
}

// The developer-cache finder, deep, over the home folder with the
// node_modules entry budget of 50,000; progress is not shown. Only this
// thread waits: the scan runs on the finder's own thread.
DiagnosticReport::DeveloperJunk DiagnosticReport::collectDeveloperJunk(const std::string& home)
{
    DevJunkScanner scanner(home, 50'000);
    DevJunkScanner::Results results = scanner.scan(true, [](const std::string&) {}).get();

    DeveloperJunk junk;
    for (const auto& f : results.findings)
        junk.findings.push_back(
            {f.id, f.title, f.path, static_cast<int>(f.tier), f.size, f.removable, !f.licences.empty()});
    junk.preselectedIDs = results.preselectedIDs();
    for (const auto& n : results.nodeModules)
        junk.nodeModules.push_back(
            {n.path, n.size, n.detailText(), n.projectActivityComplete, n.daysSinceTouched, n.projectDaysSinceTouched});
    junk.nodeModulesSearchWasComplete = results.nodeModulesSearchWasComplete;
    for (const auto& c : results.candidates)
        junk.candidates.push_back({c.path, c.size, c.removable, c.owners});
    for (const auto& r : results.reviewItems)
        junk.reviewItems.push_back({r.path, r.size, r.title});
    junk.unreadableRoots = results.unreadableRoots.size();
    return junk;
}

// The application inventory over the given data folders, with this
// program's id and "Vestrami" as its own; progress is not shown. Only this
// thread waits: the inventory runs on a thread of its own.
DiagnosticReport::Apps DiagnosticReport::collectApps(const std::string& home,
                                                     const std::vector<std::string>& applicationDirectories,
                                                     const std::string& ownBundleID)
{
    AppInventory::Locations locations = AppInventory::Locations::fromEnvironment();
    locations.home = home;
    platform::RegistryLocations registry = platform::RegistryLocations::fromEnvironment();
    registry.home = home;
    if (!applicationDirectories.empty()) {
        registry.dataHome = applicationDirectories.front();
        registry.dataDirs.assign(applicationDirectories.begin() + 1, applicationDirectories.end());
    }
    // Installed-or-not is asked of many folder names: the desktop entries of
    // the folders given are listed once, not once per question.
    AppInventory inventory(locations, registry, ownBundleID, platform::kOrganisation,
                           AppInventory::cachedResolver(registry));
    AppInventory::Inventory found = inventory.scan([](const AppScanProgress&) {}).get();

    Apps apps;
    apps.searchedEverywhere = found.searchedEverywhere;
    for (const auto& a : found.apps) {
        App app{a.name, a.bundleID, a.isSystemApp, a.isSelf, a.bundleUnreadable, {}};
        for (const auto& item : a.supportItems)
            app.supportItems.push_back(
                {item.category, item.path, static_cast<int>(item.tier), item.size, item.unreadable, item.claimants});
        apps.apps.push_back(std::move(app));
    }
    auto leftover = [](const corvalinth::Leftover& l) {
        int tier = static_cast<int>(corvalinth::SupportItem::tierAndConsequence(l.category, l.licences).first);
        return Leftover{l.path, l.size, l.category, tier, l.ageText()};
    };
    for (const auto& l : found.leftovers)
        apps.leftovers.push_back(leftover(l));
    for (const auto& l : found.unclaimed)
        apps.unclaimed.push_back(leftover(l));
    return apps;
}

std::vector<std::string> DiagnosticReport::defaultApplicationDirectories()
{
    // Installed applications are desktop entries in the XDG data folders.
    std::vector<std::string> folders = {platform::dataHome()};
    for (const auto& dir : platform::dataDirs())
        folders.push_back(dir);
    return folders;
}

std::vector<std::string> DiagnosticReport::lines(const std::string& home,
                                                 const std::optional<std::vector<std::string>>& applicationDirectories,
                                                 const Header& header, const std::string& ownBundleID)
{
    std::vector<std::string> lines = headerLines(header);
    // The two finders run one after the other, so only one result set is
    // held while the other runs.
    appendDeveloperJunk(lines, collectDeveloperJunk(home), home);
    appendApps(lines,
               collectApps(home, applicationDirectories ? *applicationDirectories : defaultApplicationDirectories(),
                           ownBundleID),
               home);
    appendClosing(lines);
    return lines;
}

namespace {
std::string ownBundleID(const ReleaseInfo& release)
{
    return release.applicationId().empty() ? platform::kApplicationId : release.applicationId();
}
} // namespace

std::string DiagnosticReport::textForHome(const ReleaseInfo& release)
{
    const std::string home = platform::homeFolder();
    return joined(lines(home, std::nullopt, systemHeader(release.shortVersion()), ownBundleID(release)));
}

void DiagnosticReport::text(const ReleaseInfo& release, std::function<void(std::string)> done)
{
    auto work = [release, done = std::move(done)] { done(textForHome(release)); };
    if (!platform::startWorkerThread(work))
        work(); // No thread to be had: build it here rather than never answer.
}

bool DiagnosticReport::printForCommandLine(const ReleaseInfo& release)
{
    const std::string home = platform::homeFolder();
    for (const auto& line : lines(home, std::nullopt, systemHeader(release.shortVersion()), ownBundleID(release))) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    bool flushed = std::fflush(stdout) == 0;
    return flushed && !std::ferror(stdout);
}

} // namespace corvalinth
