#pragma once

#include <string>
#include <string_view>

namespace corvalinth {

// Names and paths are raw bytes on Linux, but JSON text must be UTF-8. The
// saved documents keep them lossless with this escape:
//   - valid UTF-8 is written as it is;
//   - every byte that is not part of a valid UTF-8 sequence is written as
//     the code point U+10FE00 + byte (Supplementary Private Use Area-B);
//   - a name that really contains a code point of U+10FE00...U+10FEFF has
//     each of its four bytes escaped the same way, so decoding is exact.
// Ordinary names read exactly as before, and a save never fails because of
// a name.
std::string encodeJsonName(std::string_view raw);
std::string decodeJsonName(std::string_view text);

// Dates in the saved documents are seconds (with a fraction) since
// 2001-01-01 00:00:00 UTC.
inline constexpr double kReferenceDateOffset = 978'307'200.0; // that moment in Unix seconds
inline double referenceSecondsFromUnix(double unixSeconds)
{
    return unixSeconds - kReferenceDateOffset;
}
inline double unixSecondsFromReference(double referenceSeconds)
{
    return referenceSeconds + kReferenceDateOffset;
}
double referenceSecondsNow();

} // namespace corvalinth
