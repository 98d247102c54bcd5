/*
 * Turns the text of kernel status files into figures held in plain structs. The parsers cut their
 * text into lines or blank-separated fields and convert those through two small number helpers,
 * with KeyedNumbers doing the lookup in "key: value" texts. No state is kept between calls, so
 * cumulative counters come back as they stand. Where a result cannot do without a figure, its
 * absence gives nothing; other missing figures count as 0.
 */
#include "platform/proc_figures.h"

#include "platform/path_text.h"
#include "platform/text_lines.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace corvalinth::platform {

namespace {

// Converts the digits at the start of the text and ignores what follows them, so "12kB" gives 12.
// Leading blanks, a sign, empty text and numbers beyond 64 bits give nothing, so callers cut out
// the field first.
std::optional<std::uint64_t> unsignedNumber(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

std::optional<double> decimalNumber(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// Kibibytes to bytes, held below the top of the range a counter can take.
std::int64_t kibibytes(std::uint64_t kib)
{
    // The cap is applied before multiplying, so the product cannot wrap: the largest result is
    // 1024 below 2^63.
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / 1024;
    return static_cast<std::int64_t>(std::min(kib, limit) * 1024);
}

std::int64_t nonNegative(std::uint64_t value)
{
    return static_cast<std::int64_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
}

// "key: value ..." lines (meminfo, status, io): the first number after the
// colon, for the key asked for.
struct KeyedNumbers {
    std::string_view text;
    std::optional<std::uint64_t> operator[](std::string_view key) const
    {
        for (std::string_view line : textLines(text)) {
            // The colon must follow the key directly, so "Active" does not match "Active(anon):".
            // The size test comes first so that line[key.size()] exists.
            if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
                continue;
            std::string_view rest = trimmedBlanks(line.substr(key.size() + 1));
            // Drops the unit: "16384 kB" is cut to "16384". The first line with the key settles
            // the answer, even when its number cannot be read.
            return unsignedNumber(rest.substr(0, rest.find(' ')));
        }
        return std::nullopt;
    }
};

} // namespace

std::optional<CpuTicks> parseCpuTicks(std::string_view procStat)
{
    for (std::string_view line : textLines(procStat)) {
        // The blank after "cpu" picks the line for the whole machine and passes over "cpu0",
        // "cpu1" and so on.
        if (!line.starts_with("cpu "))
            continue;
        // user nice system idle iowait irq softirq steal guest guest_nice;
        // guest time is already inside user and nice.
        std::vector<std::string_view> fields = splitNonEmptyViews(line.substr(4), ' ');
        if (fields.size() < 4)
            return std::nullopt;
        // Absent columns stay 0, but an unreadable one among the first eight voids the whole
        // result.
        double value[8] = {};
        for (std::size_t i = 0; i < 8 && i < fields.size(); ++i) {
            auto number = unsignedNumber(fields[i]);
            if (!number)
                return std::nullopt;
            value[i] = static_cast<double>(*number);
        }
        CpuTicks ticks;
        ticks.user = value[0];
        ticks.nice = value[1];
        // With fields 100 5 30 800 20 1 4 0, system is 30 + 1 + 4 = 35 and idle 800 + 20 = 820,
        // for a total of 960.
        ticks.system = value[2] + value[5] + value[6];
        ticks.idle = value[3] + value[4];
        ticks.steal = value[7];
        return ticks;
    }
    return std::nullopt;
}

std::optional<MemorySplit> parseMemorySplit(std::string_view meminfo, std::int64_t zramBytes)
{
    KeyedNumbers numbers{meminfo};
    auto total = numbers["MemTotal"];
    auto free = numbers["MemFree"];
    if (!total || !free)
        return std::nullopt;
    auto kib = [&](std::string_view key) { return kibibytes(numbers[key].value_or(0)); };
    // KReclaimable already includes SReclaimable, so the second is only a fallback where the first
    // is absent; adding both would count that memory twice.
    std::int64_t reclaimable = numbers["KReclaimable"] ? kib("KReclaimable") : kib("SReclaimable");

    // Handed out from the total in this order, so the parts can never add up
    // to more than the total even when the kernel's figures drift apart
    // while it writes them; wired takes what is left.
    std::int64_t left = kibibytes(*total);
    // With a total of 1000, free 200, app 500, compressed 100 and cached 400, the first three
    // leave 200, so cached is cut to 200 and wired becomes 0.
    auto take = [&left](std::int64_t wanted) {
        std::int64_t part = std::clamp<std::int64_t>(wanted, 0, left);
        left -= part;
        return part;
    };
    MemorySplit split;
    split.total = kibibytes(*total);
    split.free = take(kibibytes(*free));
    split.app = take(kib("Active(anon)") + kib("Inactive(anon)"));
    split.compressed = take(kib("Zswap") + std::max<std::int64_t>(zramBytes, 0));
    split.cached = take(kib("Active(file)") + kib("Inactive(file)") + reclaimable);
    split.wired = left;
    return split;
}

std::int64_t parseZramMemoryUsed(std::string_view mmStat)
{
    std::vector<std::string_view> fields = splitNonEmptyViews(trimmedBlanks(mmStat), ' ');
    if (fields.size() < 3)
        return 0;
    return nonNegative(unsignedNumber(trimmedBlanks(fields[2])).value_or(0));
}

MemoryPressure parseMemoryPressure(std::string_view pressureMemory)
{
    double some = 0;
    double full = 0;
    for (std::string_view line : textLines(pressureMemory)) {
        // Both prefixes are five characters long, which the substr(5) below relies on; a missing
        // line leaves its figure at 0.
        double* target = line.starts_with("some ") ? &some : line.starts_with("full ") ? &full : nullptr;
        if (!target)
            continue;
        for (std::string_view field : splitNonEmptyViews(line.substr(5), ' '))
            if (field.starts_with("avg10="))
                *target = decimalNumber(field.substr(6)).value_or(0);
    }
    // Critical is tested first because a "full" of 10 also meets the warning test. Some 12.5 with
    // full 1 gives warning.
    if (full >= 10)
        return MemoryPressure::critical;
    if (some >= 10 || full >= 2)
        return MemoryPressure::warning;
    return MemoryPressure::normal;
}

std::vector<InterfaceCounters> parseNetworkCounters(std::string_view netDev)
{
    std::vector<InterfaceCounters> out;
    for (std::string_view line : textLines(netDev)) {
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view name = trimmedBlanks(line.substr(0, colon));
        // The two heading lines hold "|" and no colon-separated name.
        if (name.empty() || name.find('|') != std::string_view::npos)
            continue;
        // bytes packets errs drop fifo frame compressed multicast | bytes ...
        std::vector<std::string_view> fields = splitNonEmptyViews(line.substr(colon + 1), ' ');
        // Eight receive columns come first, so index 8 is the bytes sent. A line too short for it
        // is skipped and the others are still returned.
        if (fields.size() < 9)
            continue;
        auto received = unsignedNumber(trimmedBlanks(fields[0]));
        auto sent = unsignedNumber(trimmedBlanks(fields[8]));
        if (!received || !sent)
            continue;
        out.push_back({std::string(name), *received, *sent});
    }
    return out;
}

std::optional<ProcessStat> parseProcessStat(std::string_view stat)
{
    // "pid (name) state ppid ..."; the name may itself hold ") ", so the
    // last closing bracket ends it.
    std::size_t open = stat.find('(');
    std::size_t close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    // For "42 (a) b) S 1 ..." the name is "a) b" and the fields start at "S".
    std::vector<std::string_view> fields = splitNonEmptyViews(trimmedBlanks(stat.substr(close + 1)), ' ');
    // Counted from the state (field 3): utime is field 14, stime 15,
    // starttime 22.
    if (fields.size() < 20)
        return std::nullopt;
    // Field n sits at index n - 3, so 14, 15 and 22 become 11, 12 and 19.
    auto user = unsignedNumber(fields[11]);
    auto system = unsignedNumber(fields[12]);
    auto start = unsignedNumber(fields[19]);
    if (!user || !system || !start)
        return std::nullopt;
    return ProcessStat{std::string(stat.substr(open + 1, close - open - 1)), *user + *system, *start};
}

std::int64_t parseProcessMemory(std::string_view status)
{
    KeyedNumbers numbers{status};
    return kibibytes(numbers["RssAnon"].value_or(0)) + kibibytes(numbers["VmSwap"].value_or(0));
}

std::optional<ProcessIo> parseProcessIo(std::string_view io)
{
    KeyedNumbers numbers{io};
    auto read = numbers["read_bytes"];
    // Keys match only at the start of a line, so "cancelled_write_bytes" is not taken for this
    // one.
    auto written = numbers["write_bytes"];
    if (!read || !written)
        return std::nullopt;
    return ProcessIo{nonNegative(*read), nonNegative(*written)};
}

} // namespace corvalinth::platform
