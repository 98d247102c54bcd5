#include "storage/format/size_format.h"

#include <array>
#include <charconv>

namespace corvalinth {

namespace {

// printf's "%.Nf" in the "C" locale, whatever locale the process runs in:
// std::to_chars rounds exactly as the C library does, but never reads the
// locale, so the separator stays "." after a GUI has called setlocale().
std::string fixed(double value, int decimals)
{
    std::array<char, 128> buffer; // every value here is below 10^19
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

struct Scaled {
    double value;
    int step;
};

// Divides by `base` once, then again while the value still reaches `base`
// and there is a larger unit. The unit is settled here, before rounding, so
// 999,999 bytes read "1000 KB" rather than "1.0 MB".
Scaled scale(std::int64_t count, double base, int lastStep)
{
    Scaled s{static_cast<double>(count) / base, 1};
    while (s.value >= base && s.step < lastStep) {
        s.value /= base;
        ++s.step;
    }
    return s;
}

constexpr std::array<const char*, 6> kDecimalUnits = {"B", "KB", "MB", "GB", "TB", "PB"};
constexpr std::array<const char*, 6> kLetterUnits = {"B", "K", "M", "G", "T", "P"};

// One decimal below 10, none from 10 on.
std::string shortNumber(double value)
{
    return fixed(value, value < 10 ? 1 : 0);
}

} // namespace

std::string formatBytes(std::int64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    const Scaled s = scale(bytes, 1000, 5);
    return shortNumber(s.value) + " " + kDecimalUnits[s.step];
}

std::string formatBytesPrecise(std::int64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    const Scaled s = scale(bytes, 1000, 5);
    return fixed(s.value, 2) + " " + kDecimalUnits[s.step];
}

std::string formatBytesCompact(std::int64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + "B";
    const Scaled s = scale(bytes, 1000, 5);
    return shortNumber(s.value) + kLetterUnits[s.step];
}

std::string formatBytesBinaryCompact(std::int64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + "B";
    const Scaled s = scale(bytes, 1024, 4);
    return shortNumber(s.value) + kLetterUnits[s.step];
}

std::string formatRate(std::int64_t bytesPerSecond)
{
    const double value = static_cast<double>(bytesPerSecond);
    if (bytesPerSecond <= 999)
        return fixed(value, 0) + " B";
    if (bytesPerSecond <= 999'999)
        return fixed(value / 1e3, 1) + " KB";
    if (bytesPerSecond <= 999'999'999)
        return fixed(value / 1e6, 1) + " MB";
    return fixed(value / 1e9, 1) + " GB";
}

} // namespace corvalinth
