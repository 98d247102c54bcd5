#pragma once

#include "platform/disk_figures.h"

#include <string>

namespace corvalinth {

// What a disk's figures say besides free and used, as it follows them in a
// sentence: ", 25 GB reserved for the system" when blocks are kept for the
// administrator, then ", read-only" when nothing can be written there; ""
// when neither.
std::string diskFiguresAside(const platform::DiskFigures& disk);

} // namespace corvalinth
