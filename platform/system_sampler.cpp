/*
 * Turns the kernel's running counters into the figures of one reading. The processor, network and
 * process steps each subtract a kept baseline from fresh counters and then replace it, while
 * memory is reported as it stands. A counter source that gives nothing makes its step return
 * before its baseline is touched, so the next difference spans the longer gap. The network
 * baseline therefore carries its own time, separate from the one kept for processes.
 */
#include "platform/system_sampler.h"

#include "platform/proc_machine.h"

#include <algorithm>
#include <numeric>
#include <unistd.h>
#include <unordered_set>

namespace corvalinth::platform {

namespace {

// A gap this short or shorter gives no rate, because counter steps are coarse: at 100 ticks a
// second, one tick over 50 ms would already read as 20 percent.
constexpr double kShortestElapsedSeconds = 0.05;

double secondsBetween(SystemSampler::Clock::time_point from, SystemSampler::Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

SystemSampler::SystemSampler(std::string root) : root_(std::move(root))
{
    // sysconf returns -1 when it has no answer, and the fallback of 100 keeps the divisor
    // positive; 100 ticks a second make 10,000,000 ns a tick.
    long ticks = ::sysconf(_SC_CLK_TCK);
    nanosecondsPerTick_ = 1e9 / static_cast<double>(ticks > 0 ? ticks : 100);
}

void SystemSampler::reset()
{
    previousCpu_.reset();
    previousNetwork_.reset();
    previousProcesses_.clear();
    previousSampleAt_.reset();
}

SystemReading SystemSampler::sample(Clock::time_point now)
{
    SystemReading reading;
    sampleCpu(reading);
    sampleMemory(reading);
    sampleNetwork(reading, now);
    sampleProcesses(reading, now);
    return reading;
}

void SystemSampler::sampleCpu(SystemReading& reading)
{
    std::optional<CpuTicks> ticks = readCpuTicks(root_);
    if (!ticks)
        return;
    if (previousCpu_) {
        double user = ticks->user - previousCpu_->user;
        double nice = ticks->nice - previousCpu_->nice;
        double system = ticks->system - previousCpu_->system;
        double total = ticks->total() - previousCpu_->total();
        // Two samples within one tick can leave no difference to divide by, so the loads stay 0.
        // With user up 30, nice up 10, system up 20 and the total up 200, the loads are 20 and 10
        // percent.
        if (total > 0) {
            reading.cpuUser = std::clamp((user + nice) / total * 100, 0.0, 100.0);
            reading.cpuSystem = std::clamp(system / total * 100, 0.0, 100.0);
        }
    }
    previousCpu_ = ticks;
}

void SystemSampler::sampleMemory(SystemReading& reading)
{
    // Read apart from the split, so the pressure is reported even when the split is missing.
    reading.memoryPressure = readMemoryPressure(root_);
    std::optional<MemorySplit> split = readMemorySplit(root_);
    if (!split)
        return;
    reading.memoryTotal = split->total;
    reading.memoryApp = split->app;
    reading.memoryWired = split->wired;
    reading.memoryCompressed = split->compressed;
    reading.memoryCached = split->cached;
    reading.memoryFree = split->free;
    reading.memoryUsed = split->app + split->wired + split->compressed;
}

void SystemSampler::sampleNetwork(SystemReading& reading, Clock::time_point now)
{
    std::vector<InterfaceCounters> counters = readNetworkCounters(root_);
    if (counters.empty())
        return;
    if (previousNetwork_) {
        double elapsed = secondsBetween(previousNetwork_->at, now);
        if (elapsed > kShortestElapsedSeconds) {
            // Per interface, so one that appeared, vanished or started
            // counting again (a reconnect) adds nothing rather than its
            // whole counter.
            std::uint64_t down = 0;
            std::uint64_t up = 0;
            for (const auto& current : counters) {
                auto previous = previousNetwork_->interfaces.find(current.name);
                if (previous == previousNetwork_->interfaces.end())
                    continue;
                if (current.received >= previous->second.received)
                    down += current.received - previous->second.received;
                if (current.sent >= previous->second.sent)
                    up += current.sent - previous->second.sent;
            }
            reading.networkDown = static_cast<std::int64_t>(static_cast<double>(down) / elapsed);
            reading.networkUp = static_cast<std::int64_t>(static_cast<double>(up) / elapsed);
        }
    }
    // Replaced even after a gap too short for a rate; the bytes counted in that gap then appear in
    // no later rate.
    NetworkBaseline baseline;
    baseline.at = now;
    for (auto& current : counters) {
        // The name is copied out first, since the object holding it is moved into the map as the
        // value.
        std::string name = current.name;
        baseline.interfaces.emplace(std::move(name), std::move(current));
    }
    previousNetwork_ = std::move(baseline);
}

void SystemSampler::sampleProcesses(SystemReading& reading, Clock::time_point now)
{
    ProcessListing listing = readProcesses(root_);
    // The old baselines and their time both stay here, so they still belong together at the next
    // sample.
    if (listing.listed == 0)
        return;
    // On the first sample this is 0, which fails the threshold tests below and leaves processor
    // use and disk writes at 0.
    double elapsed = previousSampleAt_ ? secondsBetween(*previousSampleAt_, now) : 0;

    // Built anew for each sample, so processes that have ended drop out of the baselines.
    std::unordered_map<std::int32_t, ProcessBaseline> baselines;
    baselines.reserve(listing.processes.size());
    std::vector<ProcessReading> rows;
    rows.reserve(listing.processes.size());
    std::int64_t writtenSinceLast = 0;
    std::int64_t readTotal = 0;
    int readable = 0;

    for (const ProcessSnapshot& process : listing.processes) {
        ProcessBaseline baseline;
        baseline.startTicks = process.stat.startTicks;
        baseline.processorNanoseconds = static_cast<double>(process.stat.processorTicks) * nanosecondsPerTick_;
        auto previousIt = previousProcesses_.find(process.pid);
        // A process id taken over by a new process starts afresh.
        const ProcessBaseline* previous =
            previousIt != previousProcesses_.end() && previousIt->second.startTicks == process.stat.startTicks
                ? &previousIt->second
                : nullptr;

        // Without I/O figures the baseline's count stays empty, so when they become readable later
        // the whole total is not mistaken for new writing. A process seen for the first time adds
        // nothing to the rate either.
        if (process.io) {
            baseline.written = process.io->written;
            readTotal += process.io->read;
            if (previous && previous->written && process.io->written >= *previous->written)
                writtenSinceLast += process.io->written - *previous->written;
        }

        double cpu = 0;
        // 150 ticks of 10 ms are 1.5e9 ns; used within one second, they give 150 percent, one and
        // a half cores.
        if (elapsed > kShortestElapsedSeconds && previous
            && previous->processorNanoseconds <= baseline.processorNanoseconds)
            cpu = (baseline.processorNanoseconds - previous->processorNanoseconds) / 1e9 / elapsed * 100;

        // Stored before the name check, so a nameless process still has something to compare with
        // next time.
        baselines.emplace(process.pid, baseline);
        if (process.stat.name.empty())
            continue; // still counted in the totals above
        if (process.io)
            ++readable;
        rows.push_back(ProcessReading{process.pid, process.stat.name, cpu, process.memory,
                                      process.io ? std::optional(process.io->written) : std::nullopt});
    }
    // Swapped in only after the loop, because `previous` points into the old map.
    previousProcesses_ = std::move(baselines);

    reading.processesTotal = listing.listed;
    reading.processesVisible = readable;
    reading.diskRead = readTotal;
    reading.diskWritten = elapsed > kShortestElapsedSeconds
                              ? static_cast<std::int64_t>(static_cast<double>(writtenSinceLast) / elapsed)
                              : 0;

    // The union of three top lists: by bytes written (unknown below
    // nothing), by processor use and by memory; each list keeps the listing
    // order among equal keys.
    std::vector<std::size_t> order(rows.size());
    // Ids already taken, shared by the three passes so that no process is added twice. From 100
    // rows the result holds 30 to 90; with 30 or fewer the first pass takes them all.
    std::unordered_set<std::int32_t> chosen;
    auto takeTop = [&](auto key) {
        // Starts again from listing order, otherwise ties would follow the order the pass before
        // left behind.
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return key(rows[a]) > key(rows[b]); });
        for (std::size_t i = 0; i < order.size() && i < kTopProcesses; ++i)
            if (chosen.insert(rows[order[i]].pid).second)
                reading.processes.push_back(rows[order[i]]);
    };
    // -1 ranks a process with unreadable figures below one that has written 0 bytes.
    takeTop([](const ProcessReading& p) { return p.written.value_or(-1); });
    takeTop([](const ProcessReading& p) { return p.cpu; });
    takeTop([](const ProcessReading& p) { return p.memory; });

    previousSampleAt_ = now;
}

} // namespace corvalinth::platform
