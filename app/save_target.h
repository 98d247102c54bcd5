#pragma once

#include <functional>
#include <string>

// What Save does in the save chooser with the name the person typed. The
// name is read against the folder the chooser shows, as bytes, so a folder
// or file whose name is not UTF-8 is reached as it is on disk.
namespace corvalinth::app {

struct SaveTarget {
    enum class Kind {
        none,   // nothing to save under: `problem` says why, or it is empty ("")
        folder, // the name names a folder: the chooser goes there instead
        file,   // the file to write
    };
    Kind kind = Kind::none;
    std::string path;
    std::string problem; // one sentence for the person; may hold the path's bytes
};

// `typed` is a name in `folder`, or a path: "/…" from the root, "~" and
// "~/…" from `home`, anything else with a "/" from `folder`; "." and ".."
// are followed as written (no link is resolved). A name that names a folder
// (`isFolder`, which reads the disk) is entered. Any other is the file, with
// ".txt" added when its name has no extension (the report is plain text),
// in a folder that must already be there.
SaveTarget saveTarget(const std::string& folder, const std::string& typed, const std::string& home,
                      const std::function<bool(const std::string&)>& isFolder);

// "There is no folder “~/Notes”.": `path` shown from `home`.
std::string noFolderText(const std::string& path, const std::string& home);

} // namespace corvalinth::app
