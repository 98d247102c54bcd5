#pragma once

#include "platform/volume_space.h"

#include <cstdint>
#include <optional>

// What a volume's block counts mean to a person, counted as df counts them.
// Linux file systems keep part of their free blocks for the administrator
// (5% of an ext4 disk by default, often more): those blocks are neither in
// use nor free for the user to write, so they are a figure of their own and
// never part of "used". Every screen that shows how full a disk is takes its
// figures from here.
namespace corvalinth::platform {

struct DiskFigures {
    std::int64_t size = 0;     // every block of the file system
    std::int64_t used = 0;     // blocks less free blocks: what files and the file system hold
    std::int64_t free = 0;     // what an ordinary user may still write
    std::int64_t reserved = 0; // free blocks kept for the system
    // df's Use%: used ÷ (used + free) in whole percent, rounded up, so a disk
    // shows 100% only when nothing is left to write; 0 when both are 0.
    int usedPercent = 0;
    // Mounted read-only: nothing can be written or removed there, so the
    // volume is never short of room (see diskFigures).
    bool readOnly = false;

    friend bool operator==(const DiskFigures&, const DiskFigures&) = default;
};

// The figures of a statvfs reading. None when the reading tells no size (no
// blocks, or blocks of no bytes, as pseudo and some network file systems
// answer): such a volume shows no figure rather than a false 0.
//
// A read-only file system may answer with no available blocks although many
// are free: it is not full of data. Nobody, the administrator included, can
// write there, so no block is kept for anyone: all its free blocks are its
// free room, and its share is what its data takes.
std::optional<DiskFigures> diskFigures(const VolumeSpace& space);

// Below this many bytes a user may still write, the disk is short of room.
inline constexpr std::int64_t kShortOfRoomBytes = 10'000'000'000;

// Short of room: every screen that warns of a full disk asks this. Never on a
// read-only volume, where nothing can be written or removed.
inline bool isShortOfRoom(const DiskFigures& disk)
{
    return !disk.readOnly && disk.free < kShortOfRoomBytes;
}

} // namespace corvalinth::platform
