#pragma once

#include "platform/entry_launch.h"

#include <string>

// Whether a desktop entry is only a shortcut. An entry whose command hands
// its program a document, a folder or a link (`nvim ~/Documents/todo.md`,
// `code ~/src/project`, `xdg-open heroic://launch/…`, `steam
// steam://rungameid/440`, `chromium --app=https://…`) starts the program
// for that item: the program, its data and the item are not the entry's,
// whatever the program is and wherever it lies. Every place that asks
// whose a program or a folder is asks this once, through the registry.
//
// The entry's own script is no document: the script an interpreter runs
// (`python3 ~/tool/main.py`, `java -jar ~/Apps/Foo/foo.jar`), the file a
// tool's `run` runs (`uv run ~/tool/main.py`), and a file inside the
// program's own folder (`~/Apps/Foo/foo --config ~/Apps/Foo/foo.conf`).
// Field codes (%U, %F…) hand nothing yet, and a word that names no file,
// folder or link (`--profile work`) is an option's value.
namespace corvalinth::platform {

class SharedPlaces;

// What the entry's command hands its program: a link as written, or a
// file's or folder's path ("~/" and a relative path read from the working
// folder). Empty when the entry is no shortcut.
std::string shortcutItem(const EntryLaunch& launch, const std::string& home, const SharedPlaces& shared);

// The script a runner is asked to run: an interpreter's script
// (EntryLaunch::script, also when written from the home), or the file a
// tool's `run` is given (`uv run main.py`, `go run ~/x/main.go`), links
// resolved. Empty when there is none. The runner lends the app nothing by
// its name; the script is the app's.
std::string runnerScript(const EntryLaunch& launch, const std::string& home);

} // namespace corvalinth::platform
