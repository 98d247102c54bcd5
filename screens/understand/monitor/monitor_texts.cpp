/*
 * Builds the monitor's display texts from raw figures, leaving the size formatting to the shared
 * formatters. The functions keep no state: whatever decides the wording, such as the number of
 * samples taken, is passed in. Loads and rates go through hasComparison and show a dash until it
 * holds, whereas memory figures are shown from the first reading.
 */
#include "monitor_texts.h"

#include "storage/format/size_format.h"

namespace corvalinth::screens::understand::monitor::text {

namespace {
const QString kDash = QStringLiteral("—");

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

// Loads and rates describe the time between two samples, so a first sample alone has nothing to be
// compared with.
bool hasComparison(int samplesTaken)
{
    return samplesTaken > 1;
}

QString load(double percent, int samplesTaken)
{
    // Built with the C formatter, so the decimal point never follows a locale.
    return hasComparison(samplesTaken) ? QString::asprintf("%.1f%%", percent) : kDash;
}

QString rate(std::int64_t bytesPerSecond, int samplesTaken)
{
    return hasComparison(samplesTaken) ? fromUtf8(formatRate(bytesPerSecond)) + QStringLiteral("/s") : kDash;
}

QString readableCount(int visible, int total)
{
    // Without a total the text is empty, which avoids showing "0 of 0" before there is a reading.
    if (total <= 0)
        return {};
    return QString::number(visible) + QStringLiteral(" of ") + QString::number(total)
           + QStringLiteral(" processes readable");
}

QString samplingStatus(bool sampling)
{
    // The "2s" is fixed text and does not follow the monitor's interval, so the two must be
    // changed together.
    return sampling ? QStringLiteral("live · 2s") : QStringLiteral("paused");
}

QString memorySize(std::int64_t bytes)
{
    return fromUtf8(formatBytesBinaryCompact(bytes));
}

QString memoryOfTotal(std::int64_t total)
{
    return QStringLiteral("of ") + memorySize(total);
}

QString memoryHelp(std::int64_t used, std::int64_t total)
{
    return memorySize(used) + QStringLiteral(" of ") + memorySize(total) + QStringLiteral(" installed");
}

QString pressure(platform::MemoryPressure level)
{
    switch (level) {
    case platform::MemoryPressure::normal: return QStringLiteral("normal");
    case platform::MemoryPressure::warning: return QStringLiteral("warning");
    case platform::MemoryPressure::critical: return QStringLiteral("critical");
    }
    // A level outside the cases reads as normal, in line with pressureTint, which falls back to
    // the safe colour.
    return QStringLiteral("normal");
}

// The row order is part of the contract: the screen state builds both the legend and the bar's
// help texts by walking this array. The labels differ from the field names, so memoryApp appears
// as Anonymous and memoryWired as Kernel.
std::array<LegendRow, 4> memoryLegend(const platform::SystemReading& reading)
{
    // The parts as /proc/meminfo gives them (see the platform's memory split).
    return {
        LegendRow{QStringLiteral("Anonymous"), reading.memoryApp,
                  QStringLiteral("Memory of processes that no file backs: Active(anon) and Inactive(anon), "
                                 "shared memory included.")},
        LegendRow{QStringLiteral("Kernel"), reading.memoryWired,
                  QStringLiteral("What the kernel keeps for itself: in use and none of the other parts "
                                 "(slab it cannot reclaim, page tables, kernel stacks).")},
        LegendRow{QStringLiteral("Zswap"), reading.memoryCompressed,
                  QStringLiteral("Pages kept compressed in memory: Zswap, and what zram devices use.")},
        LegendRow{QStringLiteral("Cache"), reading.memoryCached,
                  QStringLiteral("Page cache (Active(file) and Inactive(file)) and reclaimable kernel memory. "
                                 "It looks used and is handed back the moment something needs the room.")},
    };
}

QString splitPartHelp(const QString& label, std::int64_t bytes)
{
    // Uses formatBytes, not the compact binary form of memorySize, so the same part may be worded
    // differently here and in the legend.
    return label + QStringLiteral(" · ") + fromUtf8(formatBytes(bytes));
}

QString processCpu(double cpu, int samplesTaken)
{
    return load(cpu, samplesTaken);
}

QString processMemory(std::int64_t bytes)
{
    return memorySize(bytes);
}

// An unknown count and a count of zero are both shown as a dash.
bool processWrittenIsDash(std::optional<std::int64_t> written)
{
    return !written || *written == 0;
}

QString processWritten(std::optional<std::int64_t> written)
{
    // The dash test must come first: it catches the empty optional, so the dereference only
    // happens when there is a value.
    return processWrittenIsDash(written) ? kDash : fromUtf8(formatBytesCompact(*written));
}

} // namespace corvalinth::screens::understand::monitor::text
