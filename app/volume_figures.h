#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth::app {

// The volume's figures in the sidebar and the collapsed rail. `available` is
// empty until the volume's measurement answers (a sleeping disk, a stalled
// network home): then every figure reads "—" and nothing is short of room.
struct VolumeFigures {
    bool lowOnSpace = false;
    std::string freeText;    // "69.40 GB"
    std::string usedText;    // "74%"
    std::string shareHelp;   // "12 GB free of 500 GB"
};

VolumeFigures volumeFigures(std::int64_t total, std::optional<std::int64_t> available);

} // namespace corvalinth::app
