#pragma once

#include "platform/application_registry.h"

#include <string>
#include <vector>

// Desktop entries that only start another installed application's program:
// a user's launcher that opens a project folder in an editor, a browser
// window for one web site (--app=), a game started through its store's URL
// handler, `flatpak run` of another app. Such an entry is a shortcut, not
// the program: the program's folders, caches and window class belong to the
// application that installed the program, so the shortcut claims none of
// them, and removing it removes the entry alone.
namespace corvalinth {

// For each application of the listing, in order: whether it starts another
// listed application's program. `ownEntries` is the user's own
// applications folder.
//
// Two entries share a program when they run the same file (as the entry's
// command reads: the program it finally runs, past env, a shell's -c
// command, wrappers and the working folder, found on PATH or by its path,
// links resolved; interpreters and launchers such as flatpak or snap are
// not anyone's program), when one runs a program
// named like a Snap, a Flatpak's command or a system entry's program
// (/usr/bin/code is the wrapper of /usr/share/code/code; a link's target
// names it too), or runs `flatpak run` / `snap run` of another app. Telling
// by name errs on the safe side: an app of the user's own that shares a name
// with one of those claims nothing. An entry that runs another app's
// program as a wrapper on the way to its own (an editor handed a script,
// `code ~/x/run.sh`) starts that app too; a step a shell runs first does
// not make it a launcher.
// Of two entries sharing a program, the one that is the program's own is
// the system's, Flatpak's or Snap's entry rather than one in the user's
// folder; between entries of one kind, the one that hands the program
// something to open (a document, a folder or a link, as
// platform/entry_shortcut.h reads it) while the other does not is the
// shortcut. Entries alike in both (an office suite's Writer and
// Calc) are both the program's own.
std::vector<bool> startsAnotherAppsProgram(const std::vector<platform::RegisteredApp>& apps,
                                           const std::string& ownEntries);

} // namespace corvalinth
