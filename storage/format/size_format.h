#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvalinth {

// One size reads the same on every screen, list and report. Disk sizes are
// 1,000-based; memory sizes 1,024-based. Decimal digits never depend on the
// process locale: the separator is always ".", even after the program has
// set its locale from the environment. All functions are thread-safe.

// "999 B", "1.0 KB", "10 KB", "1000 KB" (999,999: the unit is chosen before
// rounding), up to "PB". Negative counts print as plain bytes.
std::string formatBytes(std::int64_t bytes);
// As formatBytes with two decimals at every step: "1.23 MB".
std::string formatBytesPrecise(std::int64_t bytes);
// One-letter unit without a blank: "999B", "1.5K", "25M".
std::string formatBytesCompact(std::int64_t bytes);
// 1,024-based, one-letter unit, up to "T" (memory sizes): "1023B", "1.5K", "16G".
std::string formatBytesBinaryCompact(std::int64_t bytes);
// Bytes per second with one decimal, up to "GB"; callers append "/s".
std::string formatRate(std::int64_t bytesPerSecond);

// How a locale groups the digits of an integer: the separator text (UTF-8)
// and the group sizes from the right, as localeconv() describes them (each
// byte one group size; the last repeats; CHAR_MAX or a negative byte ends the
// grouping; an empty list means no grouping).
struct NumberGrouping {
    std::string separator;
    std::string groups;
    std::string minus = "-"; // the locale's negative sign
    friend bool operator==(const NumberGrouping&, const NumberGrouping&) = default;
};

// The grouping of the named locale ("" = the user's locale as the
// environment names it: LC_ALL, else LC_NUMERIC, else LANG) and its negative
// sign (from its monetary rules, the only place a C library keeps one; "-"
// when it names none); nothing when the locale is not installed.
std::optional<NumberGrouping> numberGroupingOfLocale(const std::string& localeName);

// The integer with the user's grouping separators ("1,234,567" in an English
// locale, "1.234.567" in a German one); plain digits when the user's locale
// cannot be loaded.
std::string formatCount(std::int64_t value);
std::string formatCount(std::int64_t value, const NumberGrouping& grouping);
// The integer as bare decimal digits whatever the locale ("1200", "-5"), for
// the texts that write their count without grouping.
std::string plainCount(std::int64_t value);

// Text from a fixed-size C character buffer filled by a system query: the
// bytes before the first zero byte (all of them when there is none), decoded
// as UTF-8 with each invalid sequence replaced by U+FFFD.
std::string stringFromCChars(std::span<const char> chars);

} // namespace corvalinth
