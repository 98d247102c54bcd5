#include "platform/program_kinds.h"

#include "platform/command_wrappers.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <set>
#include <unistd.h>

namespace corvalinth::platform {

namespace {

bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// "python3.11", "perl5.36", "ruby3.1": a versioned name of an interpreter.
bool isVersioned(const std::string& name, const std::string& base)
{
    if (!startsWith(name, base) || name.size() == base.size())
        return false;
    for (std::size_t i = base.size(); i < name.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(name[i])) || name[i] == '.'))
            return false;
    return true;
}

} // namespace

bool isInterpreterName(const std::string& name)
{
    static const std::set<std::string> interpreters = {
        "sh",      "bash",   "dash",    "zsh",     "ksh",      "mksh",      "fish",    "csh",   "tcsh",
        "busybox", "python", "python2", "python3", "pypy",     "pypy3",     "perl",    "ruby",  "node",
        "nodejs",  "deno",   "bun",     "lua",     "luajit",   "php",       "tclsh",   "wish",  "gjs",
        "java",    "mono",   "wine",    "wine64",  "electron", "osascript", "Rscript", "julia",
        "love", // runs a game's .love file or folder
    };
    if (interpreters.count(name))
        return true;
    for (const char* base : {"python", "pypy", "perl", "ruby", "lua", "php", "node", "electron"})
        if (isVersioned(name, base))
            return true;
    return false;
}

bool isLauncherName(const std::string& name)
{
    static const std::set<std::string> launchers = {
        "env",        "flatpak",        "snap",      "gtk-launch",
        "xdg-open",   "sudo",           "pkexec",    "gio",
        "kioclient5", "kioclient6",     "kioclient", "kde-open",
        "kde-open5",  "exo-open",       "true",      "false",
        "exec",       "gnome-terminal", "konsole",   "x-terminal-emulator",
    };
    return launchers.count(name) > 0 || isInterpreterName(name) || isCommandWrapperName(name);
}

namespace {

// The first bytes of a regular file, read without counting as a use (the
// last use of an app is read from its program's access time); fewer when
// it is shorter, none when it is no regular file or can't be read. With
// `runnableOnly`, none either when its owner may not run it.
std::string fileHead(const std::string& path, std::size_t bytes, bool runnableOnly)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return {};
    struct stat st {};
    std::string head(bytes, '\0');
    const bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!runnableOnly || (st.st_mode & S_IXUSR));
    const ssize_t n = readable ? ::read(fd, head.data(), bytes) : 0;
    ::close(fd);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return head;
}

bool isElfHead(const std::string& head)
{
    return head.size() >= 4
           && head.compare(0, 4,
                           "\x7f"
                           "ELF")
                  == 0;
}

} // namespace

bool isProgramFile(const std::string& path)
{
    const std::string head = fileHead(path, 4, true);
    return isElfHead(head) || (head.size() >= 2 && head[0] == '#' && head[1] == '!');
}

bool isElfFile(const std::string& path)
{
    return isElfHead(fileHead(path, 4, false));
}

bool isAppImageFile(const std::string& path)
{
    const std::string head = fileHead(path, 11, false);
    return isElfHead(head) && head.size() == 11 && head[8] == 'A' && head[9] == 'I' && (head[10] == 1 || head[10] == 2);
}

std::string shebangInterpreter(const std::string& path)
{
    // Reading a program's first line must not change its access time: the
    // last use of an app is read from it.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n < 3 || buffer[0] != '#' || buffer[1] != '!')
        return {};
    std::string line(buffer + 2, static_cast<std::size_t>(n) - 2);
    line = line.substr(0, line.find('\n'));
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    if (words.empty())
        return {};
    // "#!/usr/bin/env python3": the interpreter is the word after env
    // (skipping env's own options, such as -S).
    if (words[0] == "/usr/bin/env" || words[0] == "/bin/env") {
        for (std::size_t i = 1; i < words.size(); ++i)
            if (!startsWith(words[i], "-") && words[i].find('=') == std::string::npos)
                return words[i];
        return {};
    }
    return words[0];
}

bool asksForModuleOrCommand(const std::vector<std::string>& arguments)
{
    for (const auto& a : arguments) {
        if (a == "--")
            return false;
        if (a == "-m" || a == "-c" || a == "-e" || a == "--eval" || a == "--module"
            || (a.size() > 2 && a[0] == '-' && a[1] != '-' && (a[1] == 'm' || a[1] == 'c')))
            return true;
        if (!startsWith(a, "-"))
            return false; // the script comes first; what follows is its own
    }
    return false;
}

std::string scriptArgument(const std::vector<std::string>& arguments)
{
    // Options of the common interpreters that take the next word as a value.
    static const std::set<std::string> takesValue = {"-W", "-X",        "--rcfile", "--init-file", "-I",
                                                     "-r", "--require", "--import", "-o"};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--")
            return i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        if (a == "-m" || a == "-c" || a == "--eval" || a == "--module")
            return {};
        if (a.size() > 2 && a[0] == '-' && a[1] != '-' && (a[1] == 'm' || a[1] == 'c'))
            return {};
        if (takesValue.count(a)) {
            ++i;
            continue;
        }
        if (startsWith(a, "-"))
            continue;
        return a;
    }
    return {};
}

} // namespace corvalinth::platform
