/*
 * Takes one wrapping program off the front of a split command line, guided by a static table that
 * tells which options take a value and which mean that no command is run. passCommandWrapper finds
 * the table row by the base name of the first word, walks an index past subcommand, options and
 * operands, and erases the words before that index as its last step. One call removes one wrapper:
 * `nohup nice -n 5 code` becomes `nice -n 5 code`, and a second call is needed to reach `code`.
 */
#include "platform/command_wrappers.h"

#include "platform/path_text.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace corvalinth::platform {
namespace {

// How one wrapper's command line reads: [subcommand] [options] [--]
// [operands] COMMAND. Options written joined (`-n5`, `--signal=TERM`)
// never take the next word.
struct Wrapper {
    std::string_view name;
    std::string_view subcommand = {};  // a word that must come first ("app")
    // One letter per option: "ks" means -k and -s. A letter found here ends its cluster, because
    // what follows it is the value.
    std::string_view shortValues = {}; // short options that take a value
    // Written without the leading "--", since the parser cuts the dashes and any "=value" off
    // before it compares.
    std::initializer_list<std::string_view> longValues = {};
    // Tested before shortValues for each letter, so a letter listed in both would count as
    // refused.
    std::string_view shortRefused = {}; // options that make it run no command
    std::initializer_list<std::string_view> longRefused = {};
    // Skipped by count after the options, without a look at what the words say.
    int operands = 0;                    // words before the command (a duration, a mask)
    // When set, the option lists above are not consulted: everything up to the first "--" is
    // passed over unread.
    bool commandAfterDoubleDash = false; // the command comes only after "--"
    std::string_view folderOption = {};  // a long option naming the command's folder
};

// Written from each program's manual. A value misread as the command names
// a program that isn't there, so the entry is known by no program at all:
// it then claims nothing, which loses a listing but takes nobody's files.
const Wrapper kWrappers[] = {
    {.name = "nohup"},
    {.name = "setsid"},
    {.name = "nice", .shortValues = "n", .longValues = {"adjustment"}},
    {.name = "ionice",
     .shortValues = "cn",
     .longValues = {"class", "classdata"},
     .shortRefused = "pPu",
     .longRefused = {"pid", "pgid", "uid"}},
    {.name = "taskset", .shortRefused = "p", .longRefused = {"pid"}, .operands = 1},
    {.name = "chrt",
     .shortValues = "TPD",
     .longValues = {"sched-runtime", "sched-period", "sched-deadline"},
     .shortRefused = "pm",
     .longRefused = {"pid", "max"},
     .operands = 1},
    {.name = "timeout", .shortValues = "ks", .longValues = {"kill-after", "signal"}, .operands = 1},
    {.name = "stdbuf", .shortValues = "ioe", .longValues = {"input", "output", "error"}},
    {.name = "prime-run"},
    {.name = "primusrun"},
    {.name = "gamemoderun"},
    {.name = "mangohud"},
    {.name = "catchsegv"},
    {.name = "steam-run"},
    {.name = "torsocks", .shortValues = "uapP", .longValues = {"user", "pass", "address", "port"}},
    {.name = "proxychains", .shortValues = "f"},
    {.name = "proxychains4", .shortValues = "f"},
    {.name = "firejail"},
    {.name = "systemd-run",
     .shortValues = "upEMH",
     .longValues = {"unit",
                    "property",
                    "description",
                    "slice",
                    "setenv",
                    "uid",
                    "gid",
                    "nice",
                    "working-directory",
                    "machine",
                    "host",
                    "service-type",
                    "on-active",
                    "on-boot",
                    "on-startup",
                    "on-unit-active",
                    "on-unit-inactive",
                    "on-calendar",
                    "path-property",
                    "socket-property",
                    "timer-property"},
     .shortRefused = "S",
     .longRefused = {"shell"},
     .folderOption = "working-directory"},
    {.name = "dbus-run-session", .longValues = {"config-file", "dbus-daemon"}},
    {.name = "dbus-launch"},
    {.name = "flatpak-spawn", .folderOption = "directory"},
    {.name = "uwsm", .subcommand = "app", .shortValues = "sautdS"},
    {.name = "app2unit", .shortValues = "sautdS"},
    {.name = "gamescope", .commandAfterDoubleDash = true},
};

// Returns a pointer into the static table, so it stays valid for the whole run, or null when the
// name has no row.
const Wrapper* wrapperNamed(const std::string& name)
{
    for (const Wrapper& w : kWrappers)
        if (w.name == name)
            return &w;
    return nullptr;
}

bool listed(std::initializer_list<std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Compares the whole string, so a path such as "/usr/bin/nice" matches nothing; reduce it to the
// program's name first, as passCommandWrapper does.
bool isCommandWrapperName(const std::string& name)
{
    return wrapperNamed(name) != nullptr;
}

// Each early return leaves `words` whole, because the erase comes after the last check. Look at
// `read` before `folder`: a folder option may have filled `folder` before a later word made the
// line unreadable.
PassedWrapper passCommandWrapper(std::vector<std::string>& words)
{
    PassedWrapper passed;
    if (words.empty())
        return passed;
    const Wrapper* w = wrapperNamed(baseName(words[0]));
    if (!w)
        return passed;
    std::size_t i = 1;
    // For `uwsm app -- firefox` the word "app" must stand right after the wrapper; with another
    // subcommand the rest is not taken for a command.
    if (!w->subcommand.empty()) {
        if (i >= words.size() || words[i] != w->subcommand)
            return passed;
        ++i;
    }
    if (w->commandAfterDoubleDash) {
        // In `gamescope -W 1920 -- game` the "--" is word 3, so the command starts at word 4.
        const auto dash = std::find(words.begin() + static_cast<std::ptrdiff_t>(i), words.end(), "--");
        if (dash == words.end())
            return passed;
        i = static_cast<std::size_t>(dash - words.begin()) + 1;
    } else {
        while (i < words.size()) {
            const std::string& a = words[i];
            // This test must precede the one for long options, which "--" would also match, as an
            // option with an empty name.
            if (a == "--") {
                ++i;
                break;
            }
            if (a.rfind("--", 0) == 0) {
                const auto eq = a.find('=');
                const std::string_view name = std::string_view(a).substr(2, eq == std::string::npos ? a.npos : eq - 2);
                // Refused with or without a value: both `--pid 42` and `--pid=42` make ionice act
                // on a running process instead of starting a command.
                if (listed(w->longRefused, name))
                    return passed;
                const bool joined = eq != std::string::npos;
                // `--signal=TERM` is one word, `--signal TERM` is two. A long option that is not
                // in the table counts as one word.
                const bool takesValue = !joined && listed(w->longValues, name);
                if (takesValue && i + 1 >= words.size())
                    return passed;
                if (!w->folderOption.empty() && name == w->folderOption)
                    passed.folder = joined ? a.substr(eq + 1) : words[i + 1];
                i += takesValue ? 2 : 1;
                continue;
            }
            // A lone "-" is no option here; it ends the option scan like an ordinary word.
            if (a.size() > 1 && a[0] == '-') {
                // Letters are read left to right until one takes a value. For nice, `-n5` holds
                // its value and moves on by one word, while `-n 5` moves on by two.
                std::size_t after = i + 1;
                for (std::size_t j = 1; j < a.size(); ++j) {
                    if (w->shortRefused.find(a[j]) != std::string_view::npos)
                        return passed;
                    if (w->shortValues.find(a[j]) == std::string_view::npos)
                        continue;
                    // The rest of the cluster is the value, or else the next word.
                    if (j + 1 == a.size()) {
                        if (i + 1 >= words.size())
                            return passed;
                        after = i + 2;
                    }
                    break;
                }
                i = after;
                continue;
            }
            break;
        }
    }
    // With `timeout -k 5 10 code` the options end at index 3, the one operand (10) moves it to 4,
    // and `code` is left. An index at or past the end means there is no command.
    i += static_cast<std::size_t>(w->operands);
    if (i >= words.size())
        return passed;
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i));
    passed.read = true;
    return passed;
}

} // namespace corvalinth::platform
