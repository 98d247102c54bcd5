#include "cleanup/junk/cache_discovery.h"

#include "cleanup/junk/junk_catalogue.h"
#include "cleanup/junk/junk_folder_reading.h"
#include "cleanup/junk/junk_move_limits.h"
#include "platform/path_text.h"
#include "platform/resolved_path.h"
#include "platform/xdg_paths.h"
#include "storage/trash/owner_check.h"
#include "storage/trash/trash.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

namespace corvalinth {

namespace {

std::vector<std::string> components(const std::string& path)
{
    return platform::splitNonEmpty(path, '/');
}

// What one location contributes to every candidate it produces.
struct Place {
    std::string root; // the folder route checks start from
    std::string reason;
    std::optional<std::string> owner;
};

struct Pass {
    const std::string& home;
    const std::vector<std::string>& excluding;
    CacheDiscovery::Coverage* coverage;
    const CacheDiscovery::Progress& progress;
    const CacheDiscovery::CancelTest& isCancelled;
    std::vector<CacheDiscovery::Candidate> found;

    bool cancelled() const { return isCancelled && isCancelled(); }

    // The route checks start from the home folder, or from the XDG base
    // folder itself when the user moved it outside the home folder.
    std::string rootFor(const std::string& base) const { return platform::isSameOrInside(base, home) ? home : base; }

    void consider(const std::string& path, const std::string& name, const std::string& progressName, const Place& place)
    {
        if (CacheDiscovery::holdsProfileData(path))
            return;
        if (CacheDiscovery::isInside(path, excluding))
            return;
        if (OwnerCheck::routePassesThroughLink(path, place.root))
            return;
        if (!OwnerCheck::resolvesInside(path, place.root))
            return;
        if (CacheDiscovery::resolvesIntoAny(path, excluding))
            return;
        auto st = junkfs::statNoFollow(path);
        if (!st || !S_ISDIR(st->st_mode))
            return;
        if (progress)
            progress(progressName);
        auto m = Trash::measureItem(path, false, isCancelled, {});
        if (m.cancelled || m.bytes < 1)
            return;
        CacheDiscovery::Candidate c;
        c.path = path;
        c.name = name;
        c.owner = place.owner;
        c.reason = place.reason;
        c.size = m.bytes;
        c.identity = m.identity;
        c.daysSinceTouched = CacheDiscovery::daysSince(junkfs::modifiedSeconds(*st));
        c.unreadable = m.unreadable;
        c.root = place.root;
        c.linkedOutside = m.linkedOutside;
        c.otherOwner = m.otherOwner;
        c.holdReason = junkHoldReason(path, m).value_or("");
        found.push_back(std::move(c));
    }

    // Location 1: each folder in the XDG cache folder.
    void xdgCache()
    {
        const std::string base = xdgBaseFolder(JunkBase::cache, home);
        for (const auto& e : CacheDiscovery::entries(base, coverage)) {
            if (cancelled())
                return;
            const std::string path = base + "/" + e;
            consider(path, e, e,
                     Place{rootFor(base), "the XDG cache directory, for data tools can rebuild",
                           CacheDiscovery::bundleIdentifier(e)});
        }
    }

    std::string flatpakFolder() const { return platform::joinPath(home, ".var/app"); }

    // Location 2: the cache folder of each Flatpak application, owned by
    // that application's id. `ids`: the entries of the Flatpak folder.
    void flatpakCaches(const std::vector<std::string>& ids)
    {
        const std::string apps = flatpakFolder();
        for (const auto& id : ids) {
            if (cancelled())
                return;
            const std::string folder = apps + "/" + id + "/cache";
            for (const auto& e : CacheDiscovery::entries(folder, coverage)) {
                if (cancelled())
                    continue;
                consider(folder + "/" + e, e, e, Place{home, "cache of the sandboxed app " + id, id});
            }
        }
    }

    // Location 3: "Code Cache" and "GPUCache" in each application folder
    // of a configuration folder and one level below it.
    void chromium(const std::string& configFolder, const std::optional<std::string>& owner)
    {
        const Place place{rootFor(configFolder), "Chromium rebuilds this on next launch", owner};
        for (const auto& vendor : CacheDiscovery::entries(configFolder, coverage)) {
            if (cancelled())
                return;
            const std::string vendorFolder = configFolder + "/" + vendor;
            std::vector<std::string> folders{vendorFolder};
            for (const auto& w : CacheDiscovery::entries(vendorFolder, coverage))
                folders.push_back(vendorFolder + "/" + w);
            for (const auto& d : folders) {
                for (const auto& n : CacheDiscovery::chromiumCacheNames()) {
                    if (cancelled())
                        continue;
                    consider(d + "/" + n, vendor + " — " + n, vendor, place);
                }
            }
        }
    }

    void chromiumEverywhere(const std::vector<std::string>& flatpakIDs)
    {
        chromium(xdgBaseFolder(JunkBase::config, home), std::nullopt);
        const std::string apps = flatpakFolder();
        for (const auto& id : flatpakIDs) {
            if (cancelled())
                return;
            chromium(apps + "/" + id + "/config", id);
        }
    }
};

} // namespace

const std::unordered_set<std::string>& CacheDiscovery::profileDataNames()
{
    static const std::unordered_set<std::string> names = {
        "Service Worker",
        "IndexedDB",
        "Local Storage",
        "Session Storage",
        "databases",
        "WebStorage",
        "Cookies",
        "Local Store",
        "shared_proto_db",
        "blob_storage",
        "File System",
        "Sync Data",
        "Platform Notifications",
    };
    return names;
}

const std::vector<std::string>& CacheDiscovery::chromiumCacheNames()
{
    static const std::vector<std::string> names = {"Code Cache", "GPUCache"};
    return names;
}

std::vector<std::string> CacheDiscovery::entries(const std::string& path, Coverage* coverage)
{
    if (!junkfs::isFolder(path))
        return {};
    bool ok = false;
    auto names = junkfs::folderEntries(path, &ok);
    if (!ok) {
        if (coverage) {
            std::lock_guard<std::mutex> guard(coverage->lock);
            coverage->roots.push_back(path);
        }
        return {};
    }
    names.erase(std::remove(names.begin(), names.end(), ".DS_Store"), names.end());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CacheDiscovery::normalized(const std::string& path)
{
    if (path.empty())
        return path;
    const bool absolute = path[0] == '/';
    std::vector<std::string> out;
    for (auto& part : components(path)) {
        if (part == ".")
            continue;
        if (part == ".." && absolute) {
            if (!out.empty())
                out.pop_back();
            continue;
        }
        out.push_back(std::move(part));
    }
    if (out.empty())
        return std::string(absolute ? "/" : ".");
    std::string result;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i || absolute)
            result.push_back('/');
        result.append(out[i]);
    }
    return result;
}

bool CacheDiscovery::isInside(const std::string& path, const std::vector<std::string>& roots)
{
    const std::string p = normalized(path);
    for (const auto& r : roots) {
        const std::string root = normalized(r);
        if (p == root)
            return true;
        if (p.rfind(root + "/", 0) == 0 || root.rfind(p + "/", 0) == 0)
            return true;
    }
    return false;
}

bool CacheDiscovery::resolvesIntoAny(const std::string& path, const std::vector<std::string>& roots)
{
    const std::string p = platform::resolvedPath(path);
    if (p.empty())
        return true;
    for (const auto& r : roots) {
        const std::string root = platform::resolvedPath(r);
        if (root.empty())
            continue;
        if (platform::isSameOrInside(p, root) || platform::isSameOrInside(root, p))
            return true;
    }
    return false;
}

bool CacheDiscovery::holdsProfileData(const std::string& path)
{
    for (const auto& part : components(path))
        if (profileDataNames().count(part))
            return true;
    return false;
}

std::optional<std::string> CacheDiscovery::bundleIdentifier(const std::string& name)
{
    if (name.ends_with(".log") || name.ends_with(".txt"))
        return std::nullopt;
    int pieces = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '.') {
            if (i == start)
                return std::nullopt; // an empty piece
            if (i < name.size())
                ++pieces;
            start = i + 1;
        }
    }
    if (pieces < 3)
        return std::nullopt;
    return name;
}

std::optional<int> CacheDiscovery::daysSince(std::int64_t time)
{
    if (time <= 0)
        return std::nullopt;
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double d = now - static_cast<double>(time);
    if (d < 0)
        return 0;
    return static_cast<int>(std::trunc(d / 86'400.0));
}

std::vector<CacheDiscovery::Candidate> CacheDiscovery::removeNested(std::vector<Candidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return components(a.path).size() < components(b.path).size();
    });
    std::vector<Candidate> kept;
    std::vector<std::string> keptPaths;
    for (auto& c : candidates) {
        const std::string p = normalized(c.path);
        bool nested = false;
        for (const auto& k : keptPaths)
            nested = nested || p == k || p.rfind(k + "/", 0) == 0;
        if (nested)
            continue;
        keptPaths.push_back(p);
        kept.push_back(std::move(c));
    }
    return kept;
}

std::vector<CacheDiscovery::Candidate> CacheDiscovery::chromiumCaches(const std::string& home,
                                                                      const std::vector<std::string>& excluding,
                                                                      Coverage* coverage, const Progress& progress,
                                                                      const CancelTest& isCancelled)
{
    Pass pass{home, excluding, coverage, progress, isCancelled, {}};
    pass.chromiumEverywhere(entries(pass.flatpakFolder(), coverage));
    return std::move(pass.found);
}

std::vector<CacheDiscovery::Candidate> CacheDiscovery::discover(const std::string& home,
                                                                const std::vector<std::string>& excluding,
                                                                Coverage* coverage, const Progress& progress,
                                                                const CancelTest& isCancelled)
{
    Pass pass{home, excluding, coverage, progress, isCancelled, {}};
    pass.xdgCache();
    // Both Flatpak locations read the one folder of Flatpak apps: list it once.
    const auto flatpakIDs = entries(pass.flatpakFolder(), coverage);
    pass.flatpakCaches(flatpakIDs);
    pass.chromiumEverywhere(flatpakIDs);
    auto kept = removeNested(std::move(pass.found));
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.size > b.size; });
    return kept;
}

} // namespace corvalinth
