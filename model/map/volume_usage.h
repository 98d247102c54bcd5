#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth::model {

// The bytes the file system holding `path` has in use: all its blocks less
// the free ones (those kept for the administrator count as free, not as
// used, so they never show up as unexplained use). Nothing when the file
// system cannot be asked. Blocks on the file system: never on the GUI thread.
std::optional<std::int64_t> usedBytesOfVolume(const std::string& path);

// The same from raw counts, saturating instead of overflowing.
std::int64_t usedBytes(std::uint64_t blocks, std::uint64_t freeBlocks, std::uint64_t fragmentSize);

} // namespace corvalinth::model
