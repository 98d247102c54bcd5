#pragma once

#include <cstdint>
#include <string>

namespace corvalinth {

// Why a folder was not fully measured.
struct ScanProblem {
    enum class Kind : std::uint8_t { unreadable, permissionDenied, timedOut, otherVolume };

    Kind kind = Kind::unreadable;
    std::int32_t errorNumber = 0; // only meaningful for `unreadable`

    static ScanProblem unreadable(std::int32_t errorNumber) { return {Kind::unreadable, errorNumber}; }
    static ScanProblem permissionDenied() { return {Kind::permissionDenied, 0}; }
    static ScanProblem timedOut() { return {Kind::timedOut, 0}; }
    static ScanProblem otherVolume() { return {Kind::otherVolume, 0}; }

    // Error numbers 13 (access denied) and 1 (not permitted) mean the user may
    // not look inside; anything else is a plain failure to read.
    static ScanProblem fromErrorNumber(int errorNumber)
    {
        return (errorNumber == 13 || errorNumber == 1) ? permissionDenied() : unreadable(errorNumber);
    }

    std::string description() const;

    friend bool operator==(const ScanProblem& a, const ScanProblem& b)
    {
        return a.kind == b.kind && (a.kind != Kind::unreadable || a.errorNumber == b.errorNumber);
    }
};

} // namespace corvalinth
