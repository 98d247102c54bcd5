/*
 * Turns environment variables, the password database and user-dirs.dirs into folder paths. The XDG
 * home getters ask the environment first and build their defaults on homeFolder() through
 * joinPath(), and the program's own folders are built on those getters in turn. The user-folder
 * functions read and parse user-dirs.dirs again on each call, so nothing is cached and a changed
 * variable or file shows at the next call.
 */
#include "platform/xdg_paths.h"

#include "platform/path_text.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace corvalinth::platform {

namespace {
std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // The base-directory rules ignore relative paths.
    if (v && v[0] == '/')
        return v;
    return fallback;
}

std::vector<std::string> splitColons(const std::string& s)
{
    // Relative entries are ignored, as the base-directory rules say.
    std::vector<std::string> out;
    for (auto& piece : splitNonEmpty(s, ':'))
        if (piece[0] == '/')
            out.push_back(std::move(piece));
    return out;
}

// Parses one line of user-dirs.dirs: XDG_NAME_DIR="$HOME/Folder".
bool parseUserDirLine(const std::string& line, std::string& key, std::string& value)
{
    if (line.empty() || line[0] == '#')
        return false;
    auto eq = line.find('=');
    if (eq == std::string::npos || line.rfind("XDG_", 0) != 0)
        return false;
    std::string name = line.substr(0, eq);
    // Nine characters are the prefix, the suffix and at least one character between them, so
    // XDG_DIR is refused. XDG_DOWNLOAD_DIR has 16, so the key below is the 8 characters from
    // offset 4: DOWNLOAD.
    if (name.size() < 9 || name.compare(name.size() - 4, 4, "_DIR") != 0)
        return false;
    // The key is written before the value is checked, so both outputs mean something only after a
    // true return.
    key = name.substr(4, name.size() - 8);
    std::string raw = line.substr(eq + 1);
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
        return false;
    raw = raw.substr(1, raw.size() - 2);
    std::string unescaped;
    // A backslash is dropped and the character after it kept as it is; a lone backslash at the
    // very end stays.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size())
            ++i;
        unescaped += raw[i];
    }
    if (unescaped.rfind("$HOME", 0) == 0)
        value = joinPath(homeFolder(), unescaped.substr(5));
    else if (!unescaped.empty() && unescaped[0] == '/')
        value = unescaped;
    else
        return false;
    // Trailing slashes go so that userFolders() sees /data/ and /data as one folder; the size test
    // leaves the root as /.
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return true;
}
} // namespace

std::string joinPath(const std::string& a, const std::string& b)
{
    // With no first piece the second is returned untouched, leading slashes included.
    if (a.empty())
        return b;
    std::string rest = b;
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    if (rest.empty())
        return a;
    if (a.back() == '/')
        return a + rest;
    return a + "/" + rest;
}

std::string homeFolder()
{
    const char* v = std::getenv("HOME");
    if (v && v[0] == '/')
        return v;
    // getpwuid() returns storage that later calls may overwrite, so the path is copied into the
    // returned string at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string dataHome()
{
    return envOr("XDG_DATA_HOME", joinPath(homeFolder(), ".local/share"));
}
std::string configHome()
{
    return envOr("XDG_CONFIG_HOME", joinPath(homeFolder(), ".config"));
}
std::string explicitXdgHome(const char* variable)
{
    return envOr(variable, std::string());
}

std::string cacheHome()
{
    return envOr("XDG_CACHE_HOME", joinPath(homeFolder(), ".cache"));
}
std::string stateHome()
{
    return envOr("XDG_STATE_HOME", joinPath(homeFolder(), ".local/state"));
}

std::vector<std::string> dataDirs()
{
    const char* v = std::getenv("XDG_DATA_DIRS");
    auto dirs = splitColons(v && *v ? v : "");
    // A variable that names no absolute path counts as unset here: "a:b" leaves nothing after the
    // filter and gives the defaults.
    if (dirs.empty())
        dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

std::vector<std::string> configDirs()
{
    const char* v = std::getenv("XDG_CONFIG_DIRS");
    auto dirs = splitColons(v && *v ? v : "");
    if (dirs.empty())
        dirs = {"/etc/xdg"};
    return dirs;
}

namespace {

// The lines of user-dirs.dirs: a regular file of sensible size only, so a
// pipe in its place never waits and a huge one is never read.
std::vector<std::string> userDirsLines()
{
    std::vector<std::string> lines;
    const auto text = readWholeFile(joinPath(configHome(), "user-dirs.dirs"), kSmallConfigCap);
    if (text)
        for (std::string_view line : textLines(*text))
            lines.emplace_back(line);
    return lines;
}

} // namespace

std::vector<std::string> userFolders()
{
    std::vector<std::string> out;
    std::string key, value;
    for (const std::string& line : userDirsLines()) {
        if (parseUserDirLine(line, key, value)) {
            bool dup = false;
            for (const auto& o : out)
                dup = dup || o == value;
            if (!dup)
                out.push_back(value);
        }
    }
    return out;
}

std::string userFolder(const std::string& wanted)
{
    std::string key, value, found;
    // The loop runs on after a match, so the last line for a key wins.
    for (const std::string& line : userDirsLines())
        if (parseUserDirLine(line, key, value) && key == wanted)
            found = value;
    return found;
}

std::string ownSupportFolder()
{
    return joinPath(dataHome(), kOrganisation);
}
std::string scansFolder()
{
    return joinPath(ownSupportFolder(), "Scans");
}
std::string snapshotsFolder()
{
    return joinPath(ownSupportFolder(), "Snapshots");
}
std::string settingsFolder()
{
    return joinPath(configHome(), kOrganisation);
}
std::string settingsFile()
{
    return joinPath(settingsFolder(), std::string(kApplication) + ".conf");
}

} // namespace corvalinth::platform
