#pragma once

#include <optional>
#include <string>

namespace corvalinth::app {

// Why the report could not be saved, shown in an alert.
struct SaveFailure {
    std::string title;
    std::string explanation;
};

// Writes the report text to `path` whole, or not at all: a folder that cannot
// be written leaves nothing behind, and an existing file is replaced in one
// step. None on success.
std::optional<SaveFailure> saveReport(const std::string& path, const std::string& text);

// Asked before the report is written where something already is, since the
// toolkit's save dialog does not ask: "Replace “name”?".
struct ReplaceQuestion {
    std::string title;
    std::string message;
};

// The question for `path`, or none when nothing is there to lose. A file, a
// link (the link itself would be replaced) or any other entry is asked
// about; a folder is not, since the save refuses it and says why.
std::optional<ReplaceQuestion> replaceQuestion(const std::string& path);

// The folder the report's save dialog starts in: the desktop folder
// user-dirs.dirs names (`namedDesktop`, empty when it names none), else
// `home`/Desktop, else `home`. Only a folder that exists is offered.
std::string reportStartFolder(const std::string& home, const std::string& namedDesktop);

} // namespace corvalinth::app
