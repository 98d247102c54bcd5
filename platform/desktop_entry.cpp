/*
 * Reads a desktop file into raw key strings, fills the commonly used fields from them, and works
 * out which program on disk the entry starts. The text goes through two layers of quoting in a
 * fixed order: key file escapes are undone when a value is fetched, and the quoting of Exec is
 * undone later by splitExecArguments. isUsableApplication builds on entryProgram, which resolves
 * names with findProgram against the PATH of this process, so the same entry can be usable in one
 * environment and not in another.
 */
#include "platform/desktop_entry.h"

#include "platform/text_lines.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth::platform {

namespace {

// Carriage returns count as blanks, so a file with CRLF line ends reads the same as one without.
std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool isTrue(const std::string& v)
{
    return v == "true" || v == "1";
}

// The message locale as the Desktop Entry specification reads it:
// LC_ALL, then LC_MESSAGES, then LANG; "C" and "POSIX" mean none.
std::string messageLocale()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty variable counts as unset and the next is tried, but a "C" or "POSIX" ends the
        // search: LC_ALL=C wins over LANG=de_DE.UTF-8.
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string s = v;
            if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0)
                return {};
            return s;
        }
    }
    return {};
}

// Keys to try for a locale string, best first: lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER, lang (the encoding is ignored).
std::vector<std::string> localeSuffixes()
{
    std::string loc = messageLocale();
    if (loc.empty())
        return {};
    std::string modifier;
    // The modifier is cut off before the encoding because it stands after it; cutting at the dot
    // first would lose it.
    if (auto at = loc.find('@'); at != std::string::npos) {
        modifier = loc.substr(at);
        loc = loc.substr(0, at);
    }
    if (auto dot = loc.find('.'); dot != std::string::npos)
        loc = loc.substr(0, dot);
    std::string lang = loc, country;
    if (auto us = loc.find('_'); us != std::string::npos) {
        lang = loc.substr(0, us);
        country = loc.substr(us);
    }
    // "de_DE.UTF-8@euro" gives de_DE@euro, de_DE, de@euro, de.
    std::vector<std::string> out;
    if (!country.empty() && !modifier.empty())
        out.push_back(lang + country + modifier);
    if (!country.empty())
        out.push_back(lang + country);
    if (!modifier.empty())
        out.push_back(lang + modifier);
    out.push_back(lang);
    return out;
}

// stat follows links, so a link to a program counts. The test for a regular file matters because
// folders carry execute bits too.
bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // access(X_OK) alone says yes to root for a file without any execute bit.
    return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) && ::access(path.c_str(), X_OK) == 0;
}

// The bytes of a desktop file. Anyone may name a pipe or a link to a device
// "*.desktop", so only a regular file of sensible size is read, and opening
// never waits for a writer.
std::optional<std::string> readEntryFile(const std::string& path)
{
    return readWholeFile(path, kDesktopEntryCap);
}

} // namespace

// `keys` holds values as written in the file. Read them through here, or unescape them yourself as
// the localised name does; doing both would undo escapes twice.
std::string DesktopEntry::value(const std::string& key) const
{
    auto it = keys.find(key);
    return it == keys.end() ? std::string() : unescapeKeyFileValue(it->second);
}

std::string unescapeKeyFileValue(const std::string& raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        char c = raw[++i];
        switch (c) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // Unknown escapes keep their backslash, so `\"` or `\$` in an Exec line reaches
        // splitExecArguments intact.
        default:
            out += '\\';
            out += c;
            break;
        }
    }
    return out;
}

// Returns nothing when the file can't be read or isn't shaped like a key file. Missing keys are no
// error: their fields stay empty or false, and isUsableApplication judges them.
std::optional<DesktopEntry> readDesktopEntry(const std::string& path)
{
    auto text = readEntryFile(path);
    if (!text)
        return std::nullopt;
    DesktopEntry entry;
    entry.path = path;
    bool sawGroup = false, inEntryGroup = false;
    for (std::string_view line : textLines(*text)) {
        std::string t = trim(std::string(line));
        if (t.empty() || t[0] == '#')
            continue;
        if (t[0] == '[') {
            if (t.back() != ']')
                return std::nullopt;
            // The check above has turned away a lone "[", so the line has at least two characters
            // and the length can't wrap around.
            std::string group = t.substr(1, t.size() - 2);
            // The first group of a desktop entry must be [Desktop Entry].
            if (!sawGroup && group != "Desktop Entry")
                return std::nullopt;
            sawGroup = true;
            inEntryGroup = group == "Desktop Entry";
            continue;
        }
        auto eq = t.find('=');
        if (eq == std::string::npos || !sawGroup)
            return std::nullopt; // not a key file
        // Keys of other groups, such as desktop actions, are dropped so that their Name or Exec
        // can't stand in for the application's.
        if (!inEntryGroup)
            continue;
        std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        entry.keys.emplace(key, value); // the first of a repeated key stays
    }
    if (!sawGroup)
        return std::nullopt;

    entry.type = entry.value("Type");
    entry.exec = entry.value("Exec");
    entry.tryExec = entry.value("TryExec");
    entry.icon = entry.value("Icon");
    entry.hidden = isTrue(entry.value("Hidden"));
    entry.noDisplay = isTrue(entry.value("NoDisplay"));
    entry.name = entry.value("Name");
    // The suffixes come best first, so the first hit wins; without one the plain Name stays.
    for (const auto& suffix : localeSuffixes()) {
        auto it = entry.keys.find("Name[" + suffix + "]");
        if (it != entry.keys.end()) {
            entry.name = unescapeKeyFileValue(it->second);
            break;
        }
    }
    return entry;
}

// Returns nothing for an unclosed quote and an empty list for blank text. Field codes such as %U
// come out as ordinary arguments. Expects text already unescaped by value(): four backslashes
// inside double quotes in the file are two here and one in the argument.
std::optional<std::vector<std::string>> splitExecArguments(const std::string& exec)
{
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArg)
                args.push_back(std::move(cur));
            // The string may have been moved from, so it is cleared before it is used again.
            cur.clear();
            inArg = false;
            continue;
        }
        // Set before the quotes are looked at, so that `""` yields an empty argument instead of
        // vanishing.
        inArg = true;
        // Quotes don't end an argument: `a"b c"d` gives the single argument `ab cd`.
        if (c == '"') {
            ++i;
            for (; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size()) {
                    char n = exec[i + 1];
                    if (n == '"' || n == '`' || n == '$' || n == '\\') {
                        cur += n;
                        ++i;
                        continue;
                    }
                }
                cur += exec[i];
            }
            if (i >= exec.size())
                return std::nullopt;
        } else if (c == '\'') {
            // Within single quotes a backslash is an ordinary character.
            ++i;
            for (; i < exec.size() && exec[i] != '\''; ++i)
                cur += exec[i];
            if (i >= exec.size())
                return std::nullopt;
        } else if (c == '\\' && i + 1 < exec.size()) {
            cur += exec[++i];
        } else {
            cur += c;
        }
    }
    if (inArg)
        args.push_back(std::move(cur));
    return args;
}

// A name with a slash is checked as a path and not searched for on PATH; if relative, it is taken
// from the current folder of this process. Returns an empty string when nothing executable is
// found.
std::string findProgram(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? program : std::string();
    const char* pathVar = std::getenv("PATH");
    std::string path = pathVar ? pathVar : "/bin:/usr/bin:.";
    std::size_t start = 0;
    // The bound includes the end of the string so that a trailing colon still yields its empty
    // last entry: "/bin:" tries /bin, then the current folder.
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty entry means the current folder.
        std::string candidate = end > start ? path.substr(start, end - start) : std::string(1, '.');
        candidate.push_back('/');
        candidate.append(program);
        if (isExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

// TryExec acts as a gate: if it is given and can't be found, the result is empty even when Exec
// would resolve. Otherwise the first word of Exec decides, and TryExec is the answer just for an
// entry without Exec.
std::string entryProgram(const DesktopEntry& entry)
{
    // A relative program ("./game", "bin/game") starts in the entry's
    // working folder.
    const std::string folder = entry.value("Path");
    // With Path=/opt/game, "./run" is looked up as "/opt/game/./run". A bare name still goes to
    // PATH, and a relative Path is ignored.
    auto find = [&](const std::string& program) {
        if (program.find('/') != std::string::npos && program.front() != '/' && !folder.empty()
            && folder.front() == '/')
            return findProgram(folder + "/" + program);
        return findProgram(program);
    };
    if (!entry.tryExec.empty()) {
        std::string found = find(entry.tryExec);
        if (found.empty())
            return {};
    }
    if (!entry.exec.empty()) {
        auto args = splitExecArguments(entry.exec);
        if (!args || args->empty())
            return {};
        return find(args->front());
    }
    return entry.tryExec.empty() ? std::string() : find(entry.tryExec);
}

// NoDisplay plays no part here: an entry kept out of menus is still an installed application.
bool isUsableApplication(const DesktopEntry& entry)
{
    if (entry.type != "Application" || entry.hidden)
        return false;
    if (entry.exec.empty() && entry.tryExec.empty())
        return true; // D-Bus-activated entries may carry no Exec
    return !entryProgram(entry).empty();
}

} // namespace corvalinth::platform
