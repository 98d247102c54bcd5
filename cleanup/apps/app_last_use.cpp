/*
 * Works out how many whole days ago an application was last used, as the newest time found among
 * several independent sources. The recently-used list is parsed on the first call into a map kept
 * in the object, and later calls only look names up in it. Times are Unix seconds, with -1 for a
 * source that has nothing to say, so the sources can be merged with max in whatever order. The
 * helpers above the method read one kind of evidence each and report failure through that same
 * value, an empty string or false.
 */
#include "cleanup/apps/app_inventory.h"

#include "cleanup/apps/app_paths.h"
#include "platform/folder_listing.h"
#include "platform/ascii_text.h"
#include "platform/path_text.h"
#include "platform/resolved_path.h"
#include "platform/whole_file.h"
#include "platform/xdg_paths.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

// When an application was last used: Linux keeps no single record, so the
// newest of the traces it leaves counts (its Flatpak or snap data folder,
// the desktop's recently-used list, its program's access time).
namespace corvalinth {

namespace {

std::string xmlAttribute(const std::string& element, const std::string& name)
{
    // Starting the key with a space stops a short name from matching the end of a longer attribute
    // name. Only values in double quotes are recognised.
    std::string key = " " + name + "=\"";
    auto at = element.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    auto end = element.find('"', at);
    if (end == std::string::npos)
        return {};
    std::string raw = element.substr(at, end - at), out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        auto semi = raw.find(';', i);
        if (semi == std::string::npos) {
            out += raw[i];
            continue;
        }
        std::string entity = raw.substr(i + 1, semi - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "apos")
            out += '\'';
        else if (entity == "quot")
            out += '"';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else
            out += "&" + entity + ";";
        // Jumps past the whole entity, so each is decoded exactly once: "&amp;gt;" yields "&gt;".
        i = semi;
    }
    return out;
}

// "2024-03-05T10:11:12.123Z" -> Unix seconds; -1 when malformed.
std::int64_t parseIsoTime(const std::string& s)
{
    std::tm tm{};
    if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec)
        != 6)
        return -1;
    // Converts to the offsets std::tm uses, so March 2024 becomes year 124, month 2; timegm then
    // reads the fields as UTC, whatever the local time zone.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&tm));
}

// Whether the file system holding `path` records access times (a mount
// with noatime does not).
bool mountRecordsAccessTimes(const std::string& path)
{
    std::ifstream in("/proc/self/mountinfo");
    std::string line, bestMount, bestOptions;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, devno, root, mountPoint, options;
        if (!(fields >> id >> parent >> devno >> root >> mountPoint >> options))
            continue;
        // `path` is resolved, so absolute; mount points carry no trailing "/".
        bool covers = platform::isSameOrInside(path, mountPoint);
        // Nested mounts can all cover the path, and the deepest holds it: for "/home/ann/x", a
        // mount at "/home" beats "/". Equal lengths go to the later line, the mount lying on top.
        if (covers && mountPoint.size() >= bestMount.size()) {
            bestMount = mountPoint;
            bestOptions = "," + options + ",";
        }
    }
    // Without a covering mount the answer is false, so an access time is not relied on when
    // nothing is known about its file system.
    return !bestMount.empty() && bestOptions.find(",noatime,") == std::string::npos;
}

std::int64_t newestFolderTime(const std::string& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    std::int64_t newest = st.st_mtim.tv_sec;
    // When the folder cannot be listed, its own time still counts.
    if (auto entries = platform::listFolder(folder))
        for (const auto& name : *entries) {
            struct stat child {};
            if (::lstat((folder + "/" + name).c_str(), &child) == 0 && S_ISDIR(child.st_mode))
                newest = std::max<std::int64_t>(newest, child.st_mtim.tv_sec);
        }
    return newest;
}

} // namespace

std::optional<int> AppInventory::lastUsedDays(const Candidate& candidate) const
{
    std::int64_t newest = -1;
    const auto& app = candidate.app;
    if (!app.flatpakID.empty())
        newest = std::max(newest, newestFolderTime(platform::joinPath(locations_.home, ".var/app/" + app.flatpakID)));
    if (!app.snapName.empty())
        newest = std::max(newest, newestFolderTime(platform::joinPath(locations_.home, "snap/" + app.snapName)));

    if (!recentUses_) {
        recentUses_.emplace();
        // A file that yields no text gives an empty map, which then stands for the rest of this
        // object's life.
        std::string text =
            platform::readWholeFile(platform::joinPath(locations_.dataHome, "recently-used.xbel"), platform::kRecentlyUsedCap)
                .value_or("");
        std::size_t at = 0;
        while ((at = text.find("<bookmark:application ", at)) != std::string::npos) {
            auto end = text.find('>', at);
            if (end == std::string::npos)
                break;
            std::string element = text.substr(at, end - at);
            // Advancing here, ahead of the time check, keeps the loop moving when an entry is
            // skipped.
            at = end;
            std::int64_t when = parseIsoTime(xmlAttribute(element, "modified"));
            if (when < 0)
                continue;
            std::vector<std::string> keys{platform::asciiLowered(xmlAttribute(element, "name"))};
            std::string exec = xmlAttribute(element, "exec");
            if (!exec.empty() && exec.front() == '\'')
                exec.erase(0, 1);
            // Cuts the command at its first space and drops the folder, so "/usr/bin/Slack %U" is
            // filed as "slack".
            keys.push_back(platform::asciiLowered(platform::baseName(exec.substr(0, exec.find(' ')))));
            for (const auto& key : keys)
                if (!key.empty()) {
                    auto& slot = (*recentUses_)[key];
                    // The list can name one application for many files; only its newest use is
                    // kept.
                    slot = std::max(slot, when);
                }
        }
    }
    for (const auto& key : {app.bundleID, platform::stripDesktopSuffix(app.desktopID), candidate.executableName,
                            candidate.displayName, app.flatpakID, app.snapName}) {
        if (key.empty())
            continue;
        auto it = recentUses_->find(platform::asciiLowered(key));
        if (it != recentUses_->end())
            newest = std::max(newest, it->second);
    }

    // An empty program name marks a generic launcher, whose access time reflects everything
    // started through it.
    bool ownProgram = app.source != platform::AppSource::flatpak && app.source != platform::AppSource::snap
                      && !candidate.executableName.empty();
    if (ownProgram) {
        // An empty result means the program could not be resolved, and its access time is then
        // left out. Resolving comes first because a link and its target may lie on different
        // mounts.
        std::string program = platform::resolvedPath(app.executable);
        if (!program.empty() && mountRecordsAccessTimes(program)) {
            struct stat st {};
            if (::stat(program.c_str(), &st) == 0)
                newest = std::max<std::int64_t>(newest, st.st_atim.tv_sec);
        }
    }
    // No source had a time: the answer is "no record", which must stay distinct from zero days,
    // meaning used within the last day.
    if (newest < 0)
        return std::nullopt;
    return wholeDaysSince(newest, std::time(nullptr));
}

} // namespace corvalinth
