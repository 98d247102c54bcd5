/*
 * Decides whether a measured item may still be moved and whether a running program is tied to it.
 * The removal check compares the identity taken now with the recorded one, then tests the path as
 * text, then link by link, then fully resolved. The running-program checks search a list the
 * caller got from runningApps, so their answer is only as fresh as that list. The checks work on
 * paths, and a result describes only the moment it was taken.
 */
#include "storage/trash/owner_check.h"

#include "platform/path_text.h"
#include "platform/running_processes.h"
#include "platform/session_services.h"
#include "platform/xdg_paths.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>

namespace corvalinth {

namespace {

// Turns the root "/" into an empty string, which lets isUnder accept every absolute path: the
// character after the empty prefix is its leading slash.
std::string dropOneTrailingSlash(std::string s)
{
    if (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}

// A path without a slash, and "/" itself, come back unchanged; routePassesThroughLink relies on
// that to end its climb.
std::string parentOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::optional<std::string> resolved(const std::string& path)
{
    char* r = realpath(path.c_str(), nullptr);
    if (!r)
        return std::nullopt;
    std::string out(r);
    free(r);
    return out;
}

} // namespace

std::vector<OwnerCheck::RunningApp> OwnerCheck::runningApps()
{
    using Source = platform::RunningProcess::Source;
    std::vector<RunningApp> apps;
    // Whole records are compared, so two processes of one program collapse into one entry only
    // when id, proof, path and name all agree. The first sighting keeps its place in the list.
    auto add = [&](RunningApp app) {
        if (std::find(apps.begin(), apps.end(), app) == apps.end())
            apps.push_back(std::move(app));
    };
    for (const auto& process : platform::runningProcesses()) {
        RunningApp app;
        // Only a sandbox or the session's launch names the application; an
        // AppImage or a plain program is known by its file alone.
        const bool named = process.source == Source::flatpak || process.source == Source::snap
                           || process.source == Source::systemdScope;
        if (named && !process.appId.empty())
            app.bundleID = process.appId;
        if (process.source == Source::flatpak)
            app.proof = RunningApp::Proof::flatpak;
        else if (process.source == Source::snap)
            app.proof = RunningApp::Proof::snap;
        if (!process.bundlePath.empty())
            app.bundlePath = process.bundlePath;
        app.processName = platform::baseName(process.executable);
        add(std::move(app));
        // A script runs as its interpreter: the script is the program too.
        if (!process.script.empty()) {
            // This record carries no id, so runsProgram can match it but runsUnder cannot.
            RunningApp script;
            script.bundlePath = process.script;
            script.processName = platform::baseName(process.script);
            add(std::move(script));
        }
    }
    return apps;
}

bool OwnerCheck::isUnder(const std::string& path, const std::string& root)
{
    std::string r = dropOneTrailingSlash(root);
    // The slash test keeps siblings apart: "/data/app" holds "/data/app/x" but not "/data/apple".
    // Nothing is resolved, so ".." counts as an ordinary name.
    return path == r || (path.size() > r.size() && path.compare(0, r.size(), r) == 0 && path[r.size()] == '/');
}

bool OwnerCheck::routePassesThroughLink(const std::string& path, const std::string& root)
{
    std::string r = dropOneTrailingSlash(root);
    if (!isUnder(path, r))
        return true;
    // Being under the root and no longer than it means the path is the root, which is not examined
    // for being a link.
    if (r.size() >= path.size())
        return false;
    std::string current = path;
    // Climbs from the item towards the root, stopping before the root. For "/a/b/c" under "/a" it
    // examines "/a/b/c" and "/a/b", then ends because the parent "/a" is as short as the root. An
    // entry lstat cannot examine does not count as a link.
    while (true) {
        struct stat st {};
        if (lstat(current.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return true;
        std::string parent = parentOf(current);
        if (parent == current)
            return false;
        if (r.size() >= parent.size())
            return false;
        current = parent;
    }
}

// Both sides are resolved, so a link above the root changes both alike and does not cause a
// refusal. If either cannot be resolved, the answer is false.
bool OwnerCheck::resolvesInside(const std::string& path, const std::string& root)
{
    auto p = resolved(path);
    if (!p)
        return false;
    auto r = resolved(root);
    if (!r)
        return false;
    return isUnder(*p, *r);
}

std::optional<std::string> OwnerCheck::verifyBeforeRemoval(const std::string& path,
                                                           const std::optional<FileIdentity>& identity,
                                                           const std::string& root)
{
    if (!identity)
        return std::string(kNoIdentity);
    auto now = FileIdentity::of(path);
    if (!now)
        return std::string(kGone);
    // Equality covers the flags too: an item whose birth time or generation was available at only
    // one of the two readings counts as replaced.
    if (*now != *identity)
        return std::string(kReplaced);
    if (!isUnder(path, root))
        return std::string(kOutsideRoot);
    // The second test also refuses a path that passes the text check but leaves the root through
    // "..", such as "/a/../b" under "/a".
    if (routePassesThroughLink(path, root) || !resolvesInside(path, root))
        return std::string(kLinkOnRoute);
    return std::nullopt;
}

bool OwnerCheck::runsUnder(RunningApp::Proof proof, const std::string& id, const std::vector<RunningApp>& apps)
{
    if (id.empty())
        return false;
    for (const auto& app : apps) {
        if (!app.bundleID || app.proof != proof)
            continue;
        const std::string& running = *app.bundleID;
        if (running == id)
            return true;
        // At least one character must follow the dot: "org.app" matches "org.app.helper" but
        // neither "org.app." nor "org.apple".
        if (running.size() > id.size() + 1 && running.compare(0, id.size(), id) == 0 && running[id.size()] == '.')
            return true;
    }
    return false;
}

bool OwnerCheck::runsProgram(const std::string& path, const std::vector<RunningApp>& apps)
{
    if (path.empty())
        return false;
    for (const auto& app : apps) {
        if (!app.bundlePath)
            continue;
        const std::string& running = *app.bundlePath;
        if (running == path)
            return true;
        if (running.size() > path.size() && running.compare(0, path.size(), path) == 0 && running[path.size()] == '/')
            return true;
    }
    return false;
}

bool OwnerCheck::hasFullDiskAccess()
{
    return true;
}

std::vector<std::string> OwnerCheck::unreadableProtectedFolders()
{
    std::vector<std::string> out;
    for (const auto& folder : platform::userFolders()) {
        struct stat st {};
        if (lstat(folder.c_str(), &st) != 0)
            continue; // a missing folder is not a protected one
        // Opening the folder is the test itself, so a failure of any kind puts it on the list, not
        // just a denied permission.
        DIR* dir = opendir(folder.c_str());
        if (dir)
            closedir(dir);
        else
            out.push_back(folder);
    }
    return out;
}

void OwnerCheck::relaunchApplication()
{
    platform::relaunchApplication();
}

} // namespace corvalinth
