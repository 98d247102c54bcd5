#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One sample of the machine, as the system monitor shows it.
namespace corvalinth::platform {

// How hard the kernel is pressed for memory. The raw values are fixed: the
// screen and saved figures rely on them.
enum class MemoryPressure : int { normal = 1, warning = 2, critical = 4 };

struct ProcessReading {
    std::int32_t pid = 0;
    std::string name; // never empty
    // Percent of one core since the previous sample (above 100 on several
    // cores); 0 when there is nothing to compare with.
    double cpu = 0;
    std::int64_t memory = 0; // resident anonymous memory plus swap, bytes
    // Bytes written to disk since the process started; none when its I/O
    // figures cannot be read (another user's or a protected process).
    std::optional<std::int64_t> written;

    friend bool operator==(const ProcessReading&, const ProcessReading&) = default;
};

struct SystemReading {
    double cpuUser = 0;          // percent of all processor time, niced time included
    double cpuSystem = 0;        // percent of all processor time
    std::int64_t memoryUsed = 0; // app + wired + compressed
    std::int64_t memoryTotal = 0;
    std::int64_t memoryApp = 0;
    std::int64_t memoryWired = 0;
    std::int64_t memoryCompressed = 0;
    std::int64_t memoryCached = 0;
    std::int64_t memoryFree = 0;
    MemoryPressure memoryPressure = MemoryPressure::normal;
    std::int64_t networkDown = 0; // bytes per second
    std::int64_t networkUp = 0;   // bytes per second
    std::int64_t diskWritten = 0; // bytes per second, all readable processes
    std::int64_t diskRead = 0;    // bytes read since start, all readable processes
    // The union of the top writers, the top processor users and the top
    // memory holders; in no promised order.
    std::vector<ProcessReading> processes;
    int processesVisible = 0; // listed processes whose I/O figures could be read
    int processesTotal = 0;   // process ids the system listed

    friend bool operator==(const SystemReading&, const SystemReading&) = default;
};

} // namespace corvalinth::platform
