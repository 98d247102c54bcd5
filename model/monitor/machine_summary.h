#pragma once

#include <cstdint>
#include <string>

namespace corvalinth::model {

// "<processor> · <n> cores · <memory> · up <d>d <h>h": the one-line
// description of the machine in the monitor's header. The day part is left
// out below one day; "This computer" stands in for an unnamed processor.
std::string machineSummaryText(const std::string& processor, int cores, std::int64_t memoryBytes,
                               std::int64_t uptimeSeconds);

// The same for the system at `root` ("" the running one). Reads /proc, so
// call it off the GUI thread; safe on any thread. A sampler that has just
// read the memory total passes it, so /proc/meminfo is not read twice.
std::string machineSummary(const std::string& root = "", std::int64_t knownMemoryTotal = 0);

} // namespace corvalinth::model
