/*
 * Decides whether a running program belongs to one of a finding's owners. An owner id is widened
 * through a fixed table to the names the same application has on Linux, and these are compared
 * with the id and the process name of each running program. The functions build on one another,
 * from widening one owner, through matching one name and one program, up to testing whole lists.
 */
#include "cleanup/junk/junk_owner_aliases.h"

#include <algorithm>
#include <map>

namespace corvalinth {

namespace {

using Aliases = std::map<std::string, std::vector<std::string>>;

// Flatpak id, desktop ids, Snap name, process names, in that order. Owners
// whose application has no version for this system (Xcode, the Adobe
// applications, Apple Mail) have no entry.
const Aliases& aliasTable()
{
    // Keys must be spelled exactly like the owners in the catalogue, and aliases exactly like the
    // running names, since comparison is case-sensitive; hence pairs such as "discord" and
    // "Discord". A name may serve several rows: both IntelliJ editions list "idea", so a process
    // of that name counts as either of them.
    static const Aliases table = {
        {"com.google.android.studio", {"com.google.AndroidStudio", "jetbrains-studio", "android-studio", "studio"}},
        {"com.docker.docker", {"docker-desktop", "docker-desktop-uri-handler", "com.docker.backend"}},
        {"com.spotify.client", {"com.spotify.Client", "spotify", "spotify_spotify"}},
        {"com.valvesoftware.steam", {"com.valvesoftware.Steam", "steam", "steamwebhelper"}},
        {"com.google.Chrome", {"com.google.Chrome", "google-chrome", "google-chrome-stable", "chrome"}},
        {"com.microsoft.edgemac", {"com.microsoft.Edge", "microsoft-edge", "microsoft-edge-stable", "msedge"}},
        {"com.brave.Browser", {"com.brave.Browser", "brave-browser", "brave", "brave_brave"}},
        {"org.mozilla.firefox", {"org.mozilla.firefox", "firefox", "firefox-esr", "firefox_firefox"}},
        {"com.tinyspeck.slackmacgap", {"com.slack.Slack", "slack", "slack_slack"}},
        {"com.hnc.Discord", {"com.discordapp.Discord", "discord", "discord_discord", "Discord"}},
        {"com.microsoft.VSCode", {"com.visualstudio.code", "code", "code-url-handler", "code_code"}},
        {"com.todesktop.230313mzl4w4u92", {"cursor", "Cursor"}},
        {"com.jetbrains.intellij",
         {"com.jetbrains.IntelliJ-IDEA-Ultimate", "jetbrains-idea", "intellij-idea-ultimate", "idea"}},
        {"com.jetbrains.intellij.ce",
         {"com.jetbrains.IntelliJ-IDEA-Community", "jetbrains-idea-ce", "intellij-idea-community", "idea"}},
        {"com.jetbrains.pycharm",
         {"com.jetbrains.PyCharm-Professional", "jetbrains-pycharm", "pycharm-professional", "pycharm"}},
        {"com.jetbrains.pycharm.ce",
         {"com.jetbrains.PyCharm-Community", "jetbrains-pycharm-ce", "pycharm-community", "pycharm"}},
        {"com.jetbrains.WebStorm", {"com.jetbrains.WebStorm", "jetbrains-webstorm", "webstorm"}},
        {"com.jetbrains.goland", {"com.jetbrains.GoLand", "jetbrains-goland", "goland"}},
        {"com.jetbrains.CLion", {"com.jetbrains.CLion", "jetbrains-clion", "clion"}},
        {"com.jetbrains.rider", {"com.jetbrains.Rider", "jetbrains-rider", "rider"}},
        {"com.jetbrains.PhpStorm", {"com.jetbrains.PhpStorm", "jetbrains-phpstorm", "phpstorm"}},
        {"com.jetbrains.rubymine", {"com.jetbrains.RubyMine", "jetbrains-rubymine", "rubymine"}},
        {"com.jetbrains.datagrip", {"com.jetbrains.DataGrip", "jetbrains-datagrip", "datagrip"}},
        {"com.jetbrains.fleet", {"jetbrains-fleet", "fleet"}},
        {"com.electron.ollama", {"ollama"}},
        {"ai.elementlabs.lmstudio", {"lm-studio", "LM-Studio"}},
    };
    return table;
}

} // namespace

std::vector<std::string> ownerIdentities(const std::string& owner)
{
    // The owner comes first and is returned even without a table row. A row may repeat its own
    // key, as "com.google.Chrome" does; the search below drops the repeat, leaving four identities
    // instead of five.
    std::vector<std::string> out{owner};
    const auto& table = aliasTable();
    if (auto it = table.find(owner); it != table.end())
        for (const auto& alias : it->second)
            if (std::find(out.begin(), out.end(), alias) == out.end())
                out.push_back(alias);
    return out;
}

bool ownerMatchesRunningID(const std::string& owner, const std::string& runningID)
{
    // A program without a name matches nobody, not even an empty owner.
    if (runningID.empty())
        return false;
    for (const auto& id : ownerIdentities(owner)) {
        if (runningID == id)
            return true;
        // Accepts a longer name only when a dot and at least one more character follow the
        // identity: "com.slack.Slack.helper" matches "com.slack.Slack", while "codeblocks" does
        // not match "code" because the character after the prefix is "b".
        if (runningID.size() > id.size() + 1 && runningID.compare(0, id.size(), id) == 0 && runningID[id.size()] == '.')
            return true;
    }
    return false;
}

bool ownerRuns(const std::string& owner, const OwnerCheck::RunningApp& app)
{
    // The id may be absent, so the process name is tried on its own as well; either match is
    // enough.
    return (app.bundleID && ownerMatchesRunningID(owner, *app.bundleID))
           || ownerMatchesRunningID(owner, app.processName);
}

bool anyOwnerRunning(const std::vector<std::string>& owners, const std::vector<OwnerCheck::RunningApp>& apps)
{
    // Stops at the first match. With no owners or no programs the answer is false, so a finding
    // without owners is not held back by this test.
    for (const auto& app : apps)
        for (const auto& owner : owners)
            if (ownerRuns(owner, app))
                return true;
    return false;
}

} // namespace corvalinth
