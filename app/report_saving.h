#pragma once

#include <optional>
#include <string>

namespace corvalinth::shell {

// Why the report could not be saved, shown in an alert.
struct SaveFailure {
    std::string title;
    std::string explanation;
};

// Writes the report text to `path` whole, or not at all: a folder that cannot
// be written leaves nothing behind, and an existing file is replaced in one
// step. None on success.
std::optional<SaveFailure> saveReport(const std::string& path, const std::string& text);

} // namespace corvalinth::shell
