#pragma once

#include "platform/system_reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Parsers for the /proc files the system monitor reads. Each takes the
// file's text and never touches the file system.
namespace corvalinth::platform {

// The machine's cumulative processor time from the "cpu" line of
// /proc/stat, in clock ticks. Interrupt time counts as system time and I/O
// wait as idle; stolen time is neither but still part of the whole.
struct CpuTicks {
    double user = 0;
    double nice = 0;
    double system = 0;
    double idle = 0;
    double steal = 0;
    double total() const { return user + nice + system + idle + steal; }
};
std::optional<CpuTicks> parseCpuTicks(std::string_view procStat);

// The memory split of /proc/meminfo in bytes. The five parts always add up
// to `total`: app is anonymous memory (shared memory included), cached is
// the file cache plus reclaimable kernel memory, compressed is what zswap
// and zram hold, and wired is what the kernel keeps for itself (the rest).
struct MemorySplit {
    std::int64_t total = 0;
    std::int64_t app = 0;
    std::int64_t wired = 0;
    std::int64_t compressed = 0;
    std::int64_t cached = 0;
    std::int64_t free = 0;
};
// `zramBytes` is the memory the zram devices use (see zramMemoryUsed).
std::optional<MemorySplit> parseMemorySplit(std::string_view meminfo, std::int64_t zramBytes = 0);

// The bytes a zram device uses, from its /sys/block/zramN/mm_stat (the third
// figure); 0 when the text does not hold it.
std::int64_t parseZramMemoryUsed(std::string_view mmStat);

// The level from /proc/pressure/memory's ten-second averages: critical when
// "full" is at least 10, warning when "some" is at least 10 or "full" at
// least 2, otherwise (and for an empty or unreadable text) normal.
MemoryPressure parseMemoryPressure(std::string_view pressureMemory);

// One interface's cumulative byte counters from /proc/net/dev.
struct InterfaceCounters {
    std::string name;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};
std::vector<InterfaceCounters> parseNetworkCounters(std::string_view netDev);

// What /proc/PID/stat tells of one process.
struct ProcessStat {
    std::string name;                 // the command name between the brackets
    std::uint64_t processorTicks = 0; // user + system time, clock ticks
    std::uint64_t startTicks = 0;     // when it started, ticks after boot
};
std::optional<ProcessStat> parseProcessStat(std::string_view stat);

// RssAnon + VmSwap of /proc/PID/status in bytes (0 for kernel threads,
// which have neither).
std::int64_t parseProcessMemory(std::string_view status);

// The storage I/O totals of /proc/PID/io.
struct ProcessIo {
    std::int64_t read = 0;
    std::int64_t written = 0;
};
std::optional<ProcessIo> parseProcessIo(std::string_view io);

} // namespace corvalinth::platform
