#pragma once

#include "platform/disk_figures.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth::app {

// The volume's figures in the sidebar and the collapsed rail, as df counts
// them. `disk` is empty until the volume's measurement answers (a sleeping
// disk, a stalled network home) or when its file system tells no size: then
// every figure reads "—" and nothing is short of room.
struct VolumeFigures {
    bool lowOnSpace = false;
    std::string freeText;  // "69.40 GB"
    std::string usedText;  // "74%", df's Use%
    std::string shareHelp; // "12 GB free of 500 GB, 25 GB reserved for the system"
};

VolumeFigures volumeFigures(const std::optional<platform::DiskFigures>& disk);

} // namespace corvalinth::app
