#pragma once

#include <cstdint>

namespace corvalinth {

class FileNode;

// Recent-file totals of a folder and everything below it. Windows nest: a
// file in the day window is also in the week and month windows.
struct Arrivals {
    std::int64_t dayBytes = 0;
    std::int64_t weekBytes = 0;
    std::int64_t monthBytes = 0;
    std::int32_t dayCount = 0;
    std::int32_t weekCount = 0;
    std::int32_t monthCount = 0;
    std::int32_t undated = 0; // no creation time, or one later than the scan's "now"

    static const Arrivals zero;

    Arrivals& operator+=(const Arrivals& o)
    {
        dayBytes += o.dayBytes;
        weekBytes += o.weekBytes;
        monthBytes += o.monthBytes;
        dayCount += o.dayCount;
        weekCount += o.weekCount;
        monthCount += o.monthCount;
        undated += o.undated;
        return *this;
    }
    friend bool operator==(const Arrivals&, const Arrivals&) = default;
};

// A scan's "now" in whole Unix seconds and its day, week and month cut-offs.
struct ArrivalCutoffs {
    std::int64_t now = 0;
    std::int64_t day = 0;
    std::int64_t week = 0;
    std::int64_t month = 0;

    static ArrivalCutoffs at(double unixSeconds);
    static ArrivalCutoffs current();
    friend bool operator==(const ArrivalCutoffs&, const ArrivalCutoffs&) = default;
};

// One recently created file of more than 10,000,000 allocated bytes.
struct ArrivalFile {
    FileNode* node = nullptr;
    std::int64_t born = 0;
    std::int64_t bytes = 0;
};

inline constexpr std::int64_t kArrivalListingMinimumBytes = 10'000'000;

// Accounts one file (allocated `bytes`, creation time `born`) into a folder's
// arrivals. Returns true when the file is large and recent enough to be
// listed as an ArrivalFile.
bool accountArrival(Arrivals& arrivals, const ArrivalCutoffs& cutoffs, std::int64_t born, std::int64_t bytes);

} // namespace corvalinth
