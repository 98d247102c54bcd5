#pragma once

#include <string>
#include <vector>

// What a desktop entry really starts. An entry's command often reaches its
// program through others: `env` with its options and assignments, a
// shell's `-c` command (`cd DIR && exec ./prog`, `vpn-up && exec ./prog`),
// a small shell script in ~/.local/bin that execs the app, a wrapper such
// as `nohup`, `prime-run` or `systemd-run`, a wrapper of the user's own
// that hands its arguments on (`gpu-run foo`, `distrobox-enter -n box --
// foo`), a program named relative to the entry's working folder, or a link
// on the PATH into an unpacked app. The entry's program is what the command
// finally runs; the wrappers, scripts and steps on the way are programs
// too, but no app's own. Every part of the program that asks whose program
// an entry runs reads it here, one way. Only text and the file system are
// read: nothing is run, and the reading stops after a few steps.
namespace corvalinth::platform {

struct DesktopEntry;

struct EntryLaunch {
    // The program as the command names it, once env, shells, wrappers and
    // the steps before it are passed ("code", "./prog", "/home/me/Apps/x/x").
    std::string named;
    // That program's file: by its path (a relative one against the working
    // folder) or on the PATH, links not followed. Empty when there is none.
    std::string found;
    // The same file with every link resolved; empty when there is none.
    std::string real;
    // The program's own arguments, without the entry's field codes (%U…).
    std::vector<std::string> arguments;
    // Wrappers the command passes on the way to its program, each as found
    // and with its links resolved: env, a shell, a shell script it reads, a
    // known wrapper, and one this reading doesn't know that is handed a
    // program among its first few arguments that are no options nor an
    // option's value, or right after "--" (`gpu-run foo`, `mywrap -n 2
    // ~/Apps/ed/ed`, `distrobox-enter -n box -- foo`). None of them is the
    // app's program.
    std::vector<std::string> passedPrograms;
    // The other commands of a shell's -c text or script, read the same way
    // (a link on the PATH as found and as the file it leads to): steps run
    // before the program (`vpn-up && exec ./prog`), a fallback after it
    // (`prog || notify-send …`), a command reading its output (`prog |
    // logger`). None of them is the app's program either.
    std::vector<std::string> stepPrograms;
    // Regular files the program is handed by their absolute path, links
    // resolved (a document, a script a program of the user's runs).
    std::vector<std::string> givenFiles;
    // The folder it starts in when the entry says so: Path=, then env's
    // -C and a shell's or a script's cd. Empty when nothing says.
    std::string workingFolder;
    bool throughEnv = false; // env started it
    // A shell's -c command started it, or a small shell script the command
    // runs (a text file beginning "#!" with a POSIX shell), whose text is
    // read the same way, with "$@" the arguments the script is given. One
    // script only: a script that one execs is the program. A script that
    // can't be followed, or leads to no program, stays the program.
    bool throughShell = false;
    // The program was taken from among the arguments of a wrapper this
    // reading doesn't know. That is a guess: an argument may name a program
    // only by chance (`pkill syncthing`, `systemctl --user restart
    // syncthing`, `gnome-control-center display`), so such a program is
    // never a file the app may take with it, nor a name it claims data by.
    bool throughUnknownWrapper = false;
    // A shell command too involved to follow (a condition, a loop, a
    // subshell, a command substitution, a variable other than HOME as a
    // command, a program started in the background beside another), or a
    // known wrapper whose command can't be read: the shell or the wrapper
    // is left as the program.
    bool unread = false;
    // When the program is an interpreter: the script file it is given,
    // links resolved; empty for a module, a command or nothing.
    std::string script;
    // When the program is an interpreter: it is asked for a module or a
    // command (-m, -c, -e) rather than a file.
    bool runsModuleOrCommand = false;
};

// What the entry starts: its Exec command read from its Path= folder, with
// TryExec as the program when Exec names none or cannot be followed.
// `home` stands for "~" and $HOME in a shell command.
EntryLaunch readEntryLaunch(const DesktopEntry& entry, const std::string& home);

// The same reading for a command already split into words (the entry's
// quoting undone), started in `workingFolder` ("" when unknown).
EntryLaunch readLaunchCommand(std::vector<std::string> words, std::string workingFolder, const std::string& home);

} // namespace corvalinth::platform
