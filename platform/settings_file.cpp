/*
 * Reads and writes single key=value settings in the [General] section of an INI-style text file
 * laid out the way QSettings does it. Reading scans the lines and decodes the matching value.
 * Writing loads the same lines, replaces or inserts one of them, and puts the whole text back
 * through a temporary file renamed over the old one, so other sections, comments and unknown keys
 * survive. Values pass through escapeValue on the way out and readValue on the way in, so those
 * two must stay inverses. Write errors come back as text, with an empty string meaning success.
 */
#include "platform/settings_file.h"

#include "platform/path_text.h"
#include "platform/resolved_path.h"
#include "platform/whole_file.h"
#include "platform/xdg_paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvalinth::platform {

namespace {
// Keys are limited to ASCII letters, digits, "_" and "." because they are written without
// escaping: an "=" or a line break in one would change how the line parses. The empty key is
// refused too, since lineKey returns an empty string for lines that hold no key.
bool isPlainKey(const std::string& key)
{
    if (key.empty())
        return false;
    for (unsigned char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    return true;
}

// Dropping "\r" as well lets files with CRLF line ends parse, because getline leaves it at the end
// of each line.
std::string trimmed(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool isSectionLine(const std::string& line)
{
    std::string t = trimmed(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

bool isGeneralSection(const std::string& line)
{
    return trimmed(line) == "[General]";
}

// The key of a "key=value" line, trimmed; empty for other lines.
std::string lineKey(const std::string& line)
{
    std::string t = trimmed(line);
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return {};
    std::size_t eq = t.find('=');
    return eq == std::string::npos ? std::string() : trimmed(t.substr(0, eq));
}

// Undoes the quoting of escapeValue. Text without a quote at both ends is returned trimmed but
// otherwise untouched, backslashes included.
std::string unescapeValue(const std::string& raw)
{
    std::string v = trimmed(raw);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"')
        return v;
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        // The bound keeps the closing quote from being taken as the escaped character. An escape
        // other than n, t or r yields the character itself, which covers \" and \\.
        if (v[i] == '\\' && i + 2 < v.size()) {
            char n = v[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::string readValue(const std::string& raw)
{
    std::string v = unescapeValue(raw);
    // Only one "@" is dropped: "@@home" reads as "@home", while a single leading "@" stays as it
    // is.
    if (v.size() >= 2 && v[0] == '@' && v[1] == '@')
        v.erase(0, 1);
    return v;
}

std::string escapeValue(const std::string& given)
{
    // A leading "@" marks a typed value in QSettings' files; a string that
    // starts with one is written with it doubled.
    const std::string value = !given.empty() && given.front() == '@' ? "@" + given : given;
    // Outer spaces need quotes because reading trims the raw value, and an empty value is written
    // as "". So "a b" stays bare, while "a;b" gets quotes.
    bool plain = !value.empty() && value.front() != ' ' && value.back() != ' ';
    for (unsigned char c : value)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\' || c == ';' || c == ',' || c == '=' || c == '#')
            plain = false;
    if (plain)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

// The lines of the file when it is a regular one of settings' size: opening
// a pipe for reading would wait for a writer, and a huge file is no settings.
std::vector<std::string> readLines(const std::string& file, bool& existed)
{
    std::vector<std::string> lines;
    existed = false;
    if (isOverCap(file, kSettingsFileCap, kSettingsLeftAlone))
        return lines;
    const auto text = readWholeFile(file, kSettingsFileCap);
    // True for an empty file as well; false when the file is over the cap or could not be read.
    existed = text.has_value();
    if (!text)
        return lines;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Creates each missing level from the top down, private to the user: "/home/u/x" tries "/home",
// "/home/u", then "/home/u/x". Levels that exist are accepted through EEXIST, and an empty folder
// creates nothing.
std::string makeFolders(const std::string& folder)
{
    std::string path;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        path = folder.substr(0, pos);
        if (path.empty())
            continue;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + path + ": " + std::strerror(errno);
    }
    return {};
}
} // namespace

std::optional<std::string> readSetting(const std::string& file, const std::string& key)
{
    if (!isPlainKey(key))
        return std::nullopt;
    bool existed = false;
    std::optional<std::string> found;
    bool inGeneral = false;
    for (const auto& line : readLines(file, existed)) {
        if (isSectionLine(line)) {
            inGeneral = isGeneralSection(line);
            continue;
        }
        // A match proves the line has an "=", since lineKey is empty without one and the key is
        // not. Only the first "=" splits, so the value may contain more.
        if (inGeneral && lineKey(line) == key)
            found = readValue(line.substr(line.find('=') + 1)); // the last one wins, as in QSettings
    }
    return found;
}

std::optional<std::string> readSetting(const std::string& key)
{
    return readSetting(settingsFile(), key);
}

std::string writeSetting(const std::string& givenFile, const std::string& key, const std::string& value)
{
    // A settings file that is a link (kept with other dotfiles, say) is
    // written where it points, so the link survives the rename below.
    std::string file = givenFile;
    struct stat link {};
    if (lstat(givenFile.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (std::string target = resolvedPath(givenFile); !target.empty())
            file = target;
    }
    if (!isPlainKey(key))
        return "\"" + key + "\" is not a key this file can hold";
    // Replacing anything but a regular file (a device, a pipe, a folder)
    // would destroy it.
    struct stat current {};
    if (stat(file.c_str(), &current) == 0 && !S_ISREG(current.st_mode))
        return file + " is not a regular file, so it was left alone";
    // A file too large to read would be replaced by the one line written.
    if (isOverCap(file, kSettingsFileCap, kSettingsLeftAlone))
        return file + " is too large to be a settings file, so it was left alone";
    bool existed = false;
    std::vector<std::string> lines = readLines(file, existed);
    std::string newLine = key + "=" + escapeValue(value);

    bool inGeneral = false, replaced = false;
    // Both describe the first [General] section: the index of its header and of the next section
    // line, or -1 while not found.
    std::ptrdiff_t generalHeader = -1, generalEnd = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isSectionLine(lines[i])) {
            if (inGeneral && generalEnd < 0)
                generalEnd = static_cast<std::ptrdiff_t>(i);
            inGeneral = isGeneralSection(lines[i]);
            if (inGeneral && generalHeader < 0)
                generalHeader = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        // There is no early exit, so every duplicate of the key in a [General] section gets the
        // new value and it doesn't matter which one a reader picks.
        if (inGeneral && lineKey(lines[i]) == key) {
            lines[i] = newLine;
            replaced = true;
        }
    }
    if (!replaced) {
        if (generalHeader < 0) {
            // QSettings puts [General] first; a blank line separates sections.
            std::vector<std::string> head = {"[General]", newLine};
            if (!lines.empty())
                head.push_back("");
            lines.insert(lines.begin(), head.begin(), head.end());
        } else {
            // With "[General]", "a=1", "", "[View]" the section ends at 3; stepping back over the
            // blank gives 2, so the new line lands right after "a=1". The header itself is never
            // passed.
            std::size_t at = generalEnd < 0 ? lines.size() : static_cast<std::size_t>(generalEnd);
            // Keep the blank line that separates the section from the next one.
            while (at > static_cast<std::size_t>(generalHeader) + 1 && trimmed(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), newLine);
        }
    }

    std::string folder = parentFolder(file);
    if (std::string why = makeFolders(folder); !why.empty())
        return why;
    // The temporary file sits beside the target because rename can't cross file systems.
    std::string temp = file + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return "cannot write " + file + ": " + std::strerror(errno);
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from what was accepted.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return "cannot write " + file + ": " + why;
        }
        done += static_cast<std::size_t>(n);
    }
    struct stat old {};
    // mkstemp makes the file 0600, so a replaced file's own permissions have to be carried over by
    // hand.
    fchmod(fd, existed && stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600);
    // Flushed before the rename, so that a crash can't leave the settings name on data that never
    // reached the disk. The error is saved at once because close may overwrite errno.
    bool synced = fsync(fd) == 0;
    int syncError = errno;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        std::string why = std::strerror(synced ? errno : syncError);
        ::unlink(temp.c_str());
        return "cannot write " + file + ": " + why;
    }
    // The rename swaps the file in one step: a reader sees either the old text or the new one,
    // never half of it.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return "cannot write " + file + ": " + why;
    }
    return {};
}

std::string writeSetting(const std::string& key, const std::string& value)
{
    return writeSetting(settingsFile(), key, value);
}

} // namespace corvalinth::platform
