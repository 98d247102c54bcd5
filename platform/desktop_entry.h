#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// One desktop entry file (freedesktop.org Desktop Entry specification), read
// from its [Desktop Entry] group only. Values are unescaped; locale strings
// are resolved for the current message locale.
namespace corvalinth::platform {

struct DesktopEntry {
    std::string path; // the file read
    std::string type; // "Application", "Link", "Directory"...
    std::string name; // Name, localised for the message locale
    std::string exec; // the Exec value (unescaped key-file string)
    std::string tryExec;
    std::string icon;                        // an icon name or an absolute file path
    bool hidden = false;                     // Hidden=true: the entry counts as deleted
    bool noDisplay = false;                  // NoDisplay=true: installed but not listed in menus
    std::map<std::string, std::string> keys; // every raw (escaped) key of the group

    // A key's value, or empty when absent.
    std::string value(const std::string& key) const;
};

// Reads a desktop entry; none when the file cannot be read or its first group
// is not [Desktop Entry].
std::optional<DesktopEntry> readDesktopEntry(const std::string& path);

// Unescapes a key-file string value (\s \n \t \r \\).
std::string unescapeKeyFileValue(const std::string& raw);

// Splits an Exec value into arguments following the Desktop Entry quoting
// rules (double quotes with backslash escapes, otherwise blanks separate).
// None when a quote is left open.
std::optional<std::vector<std::string>> splitExecArguments(const std::string& exec);

// The program an argument names: an argument holding "/" must be an
// executable non-folder file; otherwise it is searched on $PATH. Empty when
// it is not found.
std::string findProgram(const std::string& program);

// The program an entry runs: TryExec when given, else the first argument of
// Exec, resolved with findProgram (a relative path from the entry's Path=).
// Empty when it is not found (the entry is stale) or the entry has neither
// key. This is the desktop's check that the entry works, never the app's
// program: what the entry really starts (past env, shells, wrappers, the
// steps before its program and links) is readEntryLaunch's.
std::string entryProgram(const DesktopEntry& entry);

// True when the entry is one the desktop would offer: Type=Application, not
// Hidden, and its TryExec / Exec program exists.
bool isUsableApplication(const DesktopEntry& entry);

} // namespace corvalinth::platform
