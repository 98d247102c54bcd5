#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The user's running programs, read from /proc, each mapped to the
// application it belongs to.
namespace corvalinth::platform {

struct RunningProcess {
    enum class Source {
        flatpak,      // /proc/PID/root/.flatpak-info or FLATPAK_ID
        systemdScope, // app-…-<id>-….scope / .service in /proc/PID/cgroup
        snap,         // snap.<name>.… in /proc/PID/cgroup
        appImage,     // APPIMAGE in its environment
        executable,   // nothing better: the program file itself
    };

    pid_t pid = 0;
    Source source = Source::executable;
    // The application id: the Flatpak id, the desktop-file id of the scope,
    // the snap name, the AppImage's file name, or the executable's file name.
    std::string appId;
    // Where the application lives: the AppImage, the Flatpak deploy folder,
    // or the executable ("" when unknown).
    std::string bundlePath;
    std::string executable; // target of /proc/PID/exe ("" when unreadable)
    // When the executable is an interpreter (a "#!/bin/sh" program runs as
    // dash): the script it runs, from /proc/PID/cmdline, resolved against
    // the process's working folder ("" when none or not a file).
    std::string script;
};

// Every process whose /proc entry belongs to `uid`, in ascending pid order.
// Processes without a program file and without any application id (kernel
// threads) are left out.
std::vector<RunningProcess> runningProcesses(uid_t uid);
std::vector<RunningProcess> runningProcesses(); // of the effective user

// Parsers, public so they can be tested on their own.
// The application id named by one line of /proc/PID/cgroup ("" when none),
// and whether it came from a snap.
std::string applicationIdFromCgroup(const std::string& cgroupText, bool* isSnap = nullptr);
// The value of `key` in the `[group]` of an INI-style text ("" when absent).
std::string iniValue(const std::string& text, const std::string& group, const std::string& key);
// The value of `name` in a NUL-separated environment block ("" when absent).
std::string environmentValue(const std::string& environ, const std::string& name);
// The arguments of a NUL-separated /proc/PID/cmdline block.
std::vector<std::string> commandLineArguments(const std::string& cmdline);

// The folder read as /proc ("/proc" unless a test pointed it at a fake
// tree). Not thread-safe to change while a reader runs.
const std::string& procRoot();
void setProcRootForTesting(const std::string& root); // "" restores /proc

} // namespace corvalinth::platform
