/*
 * Builds the one-line machine description in two steps: machineSummary gathers the readings, and
 * machineSummaryText formats them without touching the system. Processor names are kept in a
 * static map shared by all callers.
 */
#include "model/monitor/machine_summary.h"

#include "platform/proc_machine.h"
#include "storage/format/size_format.h"

#include <map>
#include <mutex>
#include <unistd.h>

namespace corvalinth::model {

std::string machineSummaryText(const std::string& processor, int cores, std::int64_t memoryBytes,
                               std::int64_t uptimeSeconds)
{
    std::string brand = processor;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!brand.empty() && blank(brand.front()))
        brand.erase(brand.begin());
    while (!brand.empty() && blank(brand.back()))
        brand.pop_back();
    if (brand.empty())
        brand = "This computer";

    // 93,784 seconds are one day and 7,384 seconds, giving "up 1d 2h"; 3,599 seconds give "up 0h".
    std::int64_t uptime = uptimeSeconds < 0 ? 0 : uptimeSeconds;
    std::string up = "up ";
    if (uptime >= 86'400)
        up += std::to_string(uptime / 86'400) + "d ";
    up += std::to_string((uptime % 86'400) / 3'600) + "h";

    return brand + " · " + std::to_string(cores) + " cores · " + formatBytesBinaryCompact(memoryBytes) + " · " + up;
}

namespace {

// The processor never changes while the program runs, and reading
// /proc/cpuinfo is not free (on some machines it wakes every core to ask its
// clock speed), so it is read once per system root.
std::string processorOf(const std::string& root)
{
    static std::mutex lock;
    static std::map<std::string, std::string> known;
    // Held during the read as well, so two threads asking for the same root read it once.
    std::lock_guard guard(lock);
    auto it = known.find(root);
    if (it == known.end())
        it = known.emplace(root, platform::readProcessorModel(root)).first;
    return it->second;
}

} // namespace

std::string machineSummary(const std::string& root, std::int64_t knownMemoryTotal)
{
    // sysconf describes the running system whatever the root is, and a failed call ends up as 1
    // core below.
    long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    std::int64_t memory = knownMemoryTotal;
    // Zero or less means the caller has no total to pass.
    if (memory <= 0) {
        if (auto split = platform::readMemorySplit(root))
            memory = split->total;
        else
            memory = static_cast<std::int64_t>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
    }
    auto uptime = platform::readUptimeSeconds(root).value_or(0);
    return machineSummaryText(processorOf(root), cores > 0 ? static_cast<int>(cores) : 1, memory,
                              static_cast<std::int64_t>(uptime));
}

} // namespace corvalinth::model
