#pragma once

#include "platform/system_reading.h"

#include <QString>

#include <array>

#include <cstdint>
#include <optional>

// The texts of the system monitor screen. A figure that compares two samples
// reads "—" until the run has taken its second sample.
namespace corvalinth::screens::understand::monitor::text {

// True once the run has two samples to compare.
bool hasComparison(int samplesTaken);

// "12.3%", or "—" before the second sample.
QString load(double percent, int samplesTaken);
// "1.5 MB/s", or "—" before the second sample.
QString rate(std::int64_t bytesPerSecond, int samplesTaken);

// "41 of 312 processes readable"; "" when no process was listed.
QString readableCount(int visible, int total);
inline constexpr const char* kReadableCountHelp =
    "Other users' and protected system processes cannot be measured without root";

// "live · 2s" while sampling, "paused" otherwise.
QString samplingStatus(bool sampling);

// Memory sizes: "15G"; "of 24G"; "15G of 24G installed".
QString memorySize(std::int64_t bytes);
QString memoryOfTotal(std::int64_t total);
QString memoryHelp(std::int64_t used, std::int64_t total);

// The pressure pill's text: "normal", "warning", "critical".
QString pressure(platform::MemoryPressure level);
inline constexpr const char* kPressureHelp = "Memory pressure as reported by the kernel";

// One row of the memory legend, in the order Anonymous, Kernel, Zswap, Cache.
struct LegendRow {
    QString label;
    std::int64_t bytes = 0;
    QString help;
};
std::array<LegendRow, 4> memoryLegend(const platform::SystemReading& reading);

// A memory bar segment's tooltip: "Cache · 1.2 GB".
QString splitPartHelp(const QString& label, std::int64_t bytes);

// Process table cells.
QString processCpu(double cpu, int samplesTaken);
QString processMemory(std::int64_t bytes);
// Bytes written since launch, "—" when nothing was written or when the
// figure cannot be read.
QString processWritten(std::optional<std::int64_t> written);
bool processWrittenIsDash(std::optional<std::int64_t> written);

} // namespace corvalinth::screens::understand::monitor::text
