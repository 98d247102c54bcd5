#include "monitor_texts.h"

#include "storage/format/size_format.h"

namespace corvalinth::understand::monitor_text {

namespace {
const QString kDash = QStringLiteral("—");

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }
} // namespace

bool hasComparison(int samplesTaken) { return samplesTaken > 1; }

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
    if (total <= 0)
        return {};
    return QString::number(visible) + QStringLiteral(" of ") + QString::number(total)
        + QStringLiteral(" processes readable");
}

QString samplingStatus(bool sampling) { return sampling ? QStringLiteral("live · 2s") : QStringLiteral("paused"); }

QString memorySize(std::int64_t bytes) { return fromUtf8(formatBytesBinaryCompact(bytes)); }

QString memoryOfTotal(std::int64_t total) { return QStringLiteral("of ") + memorySize(total); }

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
    return QStringLiteral("normal");
}

std::array<LegendRow, 4> memoryLegend(const platform::SystemReading& reading)
{
    auto row = [](const char* label, std::int64_t bytes) {
        return LegendRow{QString::fromLatin1(label), bytes, QString::fromLatin1(label) + QStringLiteral(" memory")};
    };
    LegendRow cached{QStringLiteral("Cached"), reading.memoryCached,
                     QStringLiteral("File-backed pages. They look used and are handed back the moment something "
                                    "needs the room.")};
    return {row("App", reading.memoryApp), row("Wired", reading.memoryWired),
            row("Compressed", reading.memoryCompressed), cached};
}

QString splitPartHelp(const QString& label, std::int64_t bytes)
{
    return label + QStringLiteral(" · ") + fromUtf8(formatBytes(bytes));
}

QString processCpu(double cpu, int samplesTaken) { return load(cpu, samplesTaken); }

QString processMemory(std::int64_t bytes) { return memorySize(bytes); }

bool processWrittenIsDash(std::optional<std::int64_t> written) { return !written || *written == 0; }

QString processWritten(std::optional<std::int64_t> written)
{
    return processWrittenIsDash(written) ? kDash : fromUtf8(formatBytesCompact(*written));
}

} // namespace corvalinth::understand::monitor_text
