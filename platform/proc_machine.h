#pragma once

#include "platform/proc_figures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads the machine's figures from /proc (and /sys for network devices and
// zram). Every reader takes the root folder of the system to read: "" is the
// running system; tests pass a folder holding proc/ and sys/ copies.
namespace corvalinth::platform {

std::optional<CpuTicks> readCpuTicks(const std::string& root);
std::optional<MemorySplit> readMemorySplit(const std::string& root);
MemoryPressure readMemoryPressure(const std::string& root);

// The counters of the interfaces that carry the machine's own traffic: every
// interface but the loopback and the virtual ones (bridges, veth, tunnels,
// ifb: those listed under sys/devices/virtual/net). On a machine where that
// leaves nothing (a container sees only virtual interfaces), every
// interface but the loopback.
std::vector<InterfaceCounters> readNetworkCounters(const std::string& root);

// Seconds since boot; none when unreadable.
std::optional<double> readUptimeSeconds(const std::string& root);
// The processor's model from proc/cpuinfo; "" when it names none.
std::string readProcessorModel(const std::string& root);

// One process as /proc shows it.
struct ProcessSnapshot {
    std::int32_t pid = 0;
    ProcessStat stat;
    std::int64_t memory = 0;
    std::optional<ProcessIo> io; // none when proc/PID/io cannot be read
};

struct ProcessListing {
    int listed = 0;                         // process ids found, readable or not
    std::vector<ProcessSnapshot> processes; // those whose stat could be read
};
ProcessListing readProcesses(const std::string& root);

} // namespace corvalinth::platform
