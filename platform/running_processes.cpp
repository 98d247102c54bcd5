/*
 * Walks the proc tree for one user's processes and works out which application each belongs to.
 * The walk reads a process's links and small files, passes their text to the parsers here (cgroup
 * units, ini text, NUL-separated lists) and takes the first source that yields an id: Flatpak,
 * cgroup unit, APPIMAGE, then the program file. A failed read comes back as an empty string, so a
 * process that ends midway gives fewer answers, and is dropped when none is left. The tree's root
 * is shared state, which later walks pick up when it is changed.
 */
#include "platform/running_processes.h"

#include "platform/path_text.h"
#include "platform/program_kinds.h"
#include "platform/resolved_path.h"
#include "platform/text_lines.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvalinth::platform {

namespace {

std::string& procRootStorage()
{
    static std::string root = "/proc";
    return root;
}

// Reads a small file whole (proc files report size 0, so read until EOF).
// Only a regular file: a process in a namespace of its own decides what its
// root holds, and opening a pipe there would wait for a writer.
std::string readSmallFile(const std::string& path, std::size_t limit = 1 << 20)
{
    std::string out;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return out;
    struct stat st {};
    // The check is made on the open descriptor, so it concerns the very file that is read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return out;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk is added, so the text can pass the limit by up to 4095 bytes.
        if (out.size() >= limit)
            break;
    }
    close(fd);
    return out;
}

std::string readLink(const std::string& path)
{
    std::string out(4096, '\0');
    ssize_t n = readlink(path.c_str(), out.data(), out.size());
    if (n <= 0)
        return {};
    // readlink writes no NUL and returns the length, so the buffer must be cut to it.
    out.resize(static_cast<std::size_t>(n));
    // A replaced program file reads as "/path (deleted)"; keep the path.
    static const std::string deleted = " (deleted)";
    if (out.size() > deleted.size() && out.compare(out.size() - deleted.size(), deleted.size(), deleted) == 0)
        out.resize(out.size() - deleted.size());
    return out;
}

// systemd escapes "-" in unit-name parts as "\x2d" (and other bytes alike).
std::string unescapeUnitPart(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Needs all four characters of an escape; anything shorter is copied as it stands. For
        // "\x2d", strtol reads "2d" as 45, a "-"; i moves on by 3 here and by 1 in the loop.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(s[i + 2]))
            && std::isxdigit(static_cast<unsigned char>(s[i + 3]))) {
            out += static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// "app[-<launcher>]-<id>-<random>.scope" or "app[-<launcher>]-<id>[@<random>].service".
std::string idFromAppUnit(std::string unit)
{
    // The caller has checked the "app-" prefix (4 characters) and the ending: ".scope" is 6 long,
    // ".service" 8. "app-gnome-org.example.Editor-1234.scope" becomes
    // "gnome-org.example.Editor-1234", loses its last part, then its launcher, leaving
    // "org.example.Editor".
    bool scope = unit.ends_with(".scope");
    unit = unit.substr(4, unit.size() - 4 - (scope ? 6 : 8));
    if (scope) {
        auto dash = unit.rfind('-');
        if (dash == std::string::npos)
            return {};
        unit = unit.substr(0, dash);
    } else {
        auto at = unit.find('@');
        if (at != std::string::npos)
            unit = unit.substr(0, at);
    }
    // What is left is "<launcher>-<id>" or "<id>"; the id's own dashes are escaped.
    auto dash = unit.rfind('-');
    if (dash != std::string::npos)
        unit = unit.substr(dash + 1);
    // Unescaping comes last: done earlier, the id's own dashes would look like separators and the
    // id would be cut.
    return unescapeUnitPart(unit);
}

} // namespace

const std::string& procRoot()
{
    return procRootStorage();
}

void setProcRootForTesting(const std::string& root)
{
    procRootStorage() = root.empty() ? std::string("/proc") : root;
}

// Returns the id from the first cgroup line that yields one, or an empty string. isSnap may be
// null; otherwise it is cleared first and set only when a snap unit supplied the id.
std::string applicationIdFromCgroup(const std::string& cgroupText, bool* isSnap)
{
    if (isSnap)
        *isSnap = false;
    for (std::string_view text : textLines(cgroupText)) {
        std::string line(text);
        // "hierarchy-id:controllers:path"; the path's components are units.
        auto colon = line.find(':', line.find(':') + 1);
        // For "0::/user.slice" the second colon is at 2 and the path starts at 3. In a line with
        // no colon, npos + 1 wraps to 0 and the search fails again, so it is skipped too.
        if (colon == std::string::npos)
            continue;
        std::string path = line.substr(colon + 1);
        // The innermost unit decides, so read the components from the end.
        std::vector<std::string> parts = splitNonEmpty(path, '/');
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            const std::string& unit = *it;
            if (unit.rfind("snap.", 0) == 0 && unit.ends_with(".scope")) {
                // The search starts past "snap.", so "snap.editor.main.scope" has its dot at 11
                // and gives "editor". A dot at 5 would mean an empty name.
                auto dot = unit.find('.', 5);
                if (dot != std::string::npos && dot > 5) {
                    if (isSnap)
                        *isSnap = true;
                    return unit.substr(5, dot - 5);
                }
            }
            if (unit.rfind("app-", 0) == 0 && (unit.ends_with(".scope") || unit.ends_with(".service"))) {
                std::string id = idFromAppUnit(unit);
                // A unit that leaves no id does not end the search; the units outside it are tried
                // next.
                if (!id.empty())
                    return id;
            }
        }
    }
    return {};
}

// Returns the first match in the group, whose header line must match exactly. A missing key and an
// empty value both give an empty string.
std::string iniValue(const std::string& text, const std::string& group, const std::string& key)
{
    bool inGroup = false;
    for (std::string_view lineText : textLines(text)) {
        std::string line(lineText);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inGroup = line == "[" + group + "]";
            continue;
        }
        if (!inGroup)
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string k = line.substr(0, eq);
        while (!k.empty() && k.back() == ' ')
            k.pop_back();
        if (k != key)
            continue;
        std::string v = line.substr(eq + 1);
        // For a value of spaces alone the search gives npos, and erase then clears it all.
        v.erase(0, v.find_first_not_of(' '));
        return v;
    }
    return {};
}

std::string environmentValue(const std::string& environ, const std::string& name)
{
    std::string prefix = name + "=";
    std::size_t start = 0;
    while (start < environ.size()) {
        auto end = environ.find('\0', start);
        if (end == std::string::npos)
            end = environ.size();
        // The "=" in the prefix keeps a longer name that merely begins with this one from
        // matching.
        if (environ.compare(start, prefix.size(), prefix) == 0)
            return environ.substr(start + prefix.size(), end - start - prefix.size());
        start = end + 1;
    }
    return {};
}

// Empty arguments are kept, so positions match argv. The NUL after the last argument ends the loop
// without adding an empty entry.
std::vector<std::string> commandLineArguments(const std::string& cmdline)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < cmdline.size()) {
        auto end = cmdline.find('\0', start);
        if (end == std::string::npos)
            end = cmdline.size();
        out.push_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

namespace {

// The script an interpreter process runs: its first non-option argument,
// a regular file, resolved (a relative one against the process's folder).
std::string scriptOf(const std::string& base, const std::string& executable)
{
    if (executable.empty() || !isInterpreterName(baseName(executable)))
        return {};
    auto args = commandLineArguments(readSmallFile(base + "/cmdline"));
    // With argv[0] alone, the interpreter was given no script.
    if (args.size() < 2)
        return {};
    std::string script = scriptArgument(std::vector<std::string>(args.begin() + 1, args.end()));
    if (script.empty())
        return {};
    if (script.front() != '/') {
        std::string cwd = readLink(base + "/cwd");
        if (cwd.empty())
            return {};
        script = cwd + "/" + script;
    }
    std::string resolved = resolvedPath(script);
    struct stat st {};
    // A folder, or a script gone since the start, counts as no script.
    if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return resolved;
}

} // namespace

std::vector<RunningProcess> runningProcesses(uid_t uid)
{
    std::vector<RunningProcess> out;
    const std::string& root = procRoot();
    DIR* dir = opendir(root.c_str());
    if (!dir)
        return out;
    while (struct dirent* entry = readdir(dir)) {
        char* endPtr = nullptr;
        long pid = std::strtol(entry->d_name, &endPtr, 10);
        // Keeps only names that are wholly a positive number: "self" parses as 0, and "12ab"
        // leaves text behind.
        if (pid <= 0 || *endPtr != '\0')
            continue;
        std::string base = root + "/" + entry->d_name;
        struct stat st {};
        // A process may end after its name was listed, so a failed stat just skips it.
        if (stat(base.c_str(), &st) != 0 || st.st_uid != uid)
            continue;

        RunningProcess process;
        process.pid = static_cast<pid_t>(pid);
        process.executable = readLink(base + "/exe");
        process.script = scriptOf(base, process.executable);
        std::string environ = readSmallFile(base + "/environ");

        // Going through the process's own root finds the file inside its sandbox, not one on the
        // host.
        std::string flatpakInfo = readSmallFile(base + "/root/.flatpak-info", 64 * 1024);
        std::string flatpakId = iniValue(flatpakInfo, "Application", "name");
        if (flatpakId.empty())
            flatpakId = environmentValue(environ, "FLATPAK_ID");
        bool snap = false;
        std::string scopeId;
        // Child processes inherit this variable, so helpers started by an AppImage can be counted
        // under it too.
        std::string appImage = environmentValue(environ, "APPIMAGE");

        if (!flatpakId.empty()) {
            process.source = RunningProcess::Source::flatpak;
            process.appId = flatpakId;
            process.bundlePath = iniValue(flatpakInfo, "Instance", "app-path");
        } else if (!(scopeId = applicationIdFromCgroup(readSmallFile(base + "/cgroup"), &snap)).empty()) {
            process.source = snap ? RunningProcess::Source::snap : RunningProcess::Source::systemdScope;
            process.appId = scopeId;
            // An AppImage's running program lies in a temporary mount, so the AppImage file itself
            // is preferred as the bundle.
            process.bundlePath = !appImage.empty() ? appImage : process.executable;
        } else if (!appImage.empty()) {
            process.source = RunningProcess::Source::appImage;
            process.appId = baseName(appImage);
            process.bundlePath = appImage;
        } else if (!process.executable.empty()) {
            process.source = RunningProcess::Source::executable;
            process.appId = baseName(process.executable);
            process.bundlePath = process.executable;
        } else {
            // No source names it, as with kernel threads, which have no program file.
            continue;
        }
        out.push_back(std::move(process));
    }
    closedir(dir);
    // readdir promises no order, so sorting by pid gives callers a steady one.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return out;
}

std::vector<RunningProcess> runningProcesses()
{
    return runningProcesses(geteuid());
}

} // namespace corvalinth::platform
