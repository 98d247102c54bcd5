#pragma once

#include "platform/proc_figures.h"
#include "platform/system_reading.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace corvalinth::platform {

// Takes samples of the machine: each compares the counters with those of
// the previous sample, so rates and loads need two. Not thread-safe: one
// thread at a time uses one sampler.
class SystemSampler {
public:
    using Clock = std::chrono::steady_clock;

    // How many processes each of the three top lists keeps.
    static constexpr std::size_t kTopProcesses = 30;

    // `root` is the system to read ("" the running one), see proc_machine.h.
    explicit SystemSampler(std::string root = "");

    // Forgets every previous value: the next sample is a new baseline.
    void reset();

    // One sample taken at `now`; rates are over the time since the previous
    // sample on the monotonic clock, and stay 0 when that is 50 ms or less.
    SystemReading sample(Clock::time_point now);
    SystemReading sample() { return sample(Clock::now()); }

private:
    void sampleCpu(SystemReading& reading);
    void sampleMemory(SystemReading& reading);
    void sampleNetwork(SystemReading& reading, Clock::time_point now);
    void sampleProcesses(SystemReading& reading, Clock::time_point now);

    struct ProcessBaseline {
        std::uint64_t startTicks = 0; // tells a reused process id from the old process
        std::optional<std::int64_t> written;
        double processorNanoseconds = 0;
    };
    struct NetworkBaseline {
        std::unordered_map<std::string, InterfaceCounters> interfaces;
        Clock::time_point at;
    };

    std::string root_;
    double nanosecondsPerTick_;
    std::optional<CpuTicks> previousCpu_;
    std::optional<NetworkBaseline> previousNetwork_;
    std::unordered_map<std::int32_t, ProcessBaseline> previousProcesses_;
    std::optional<Clock::time_point> previousSampleAt_;
};

} // namespace corvalinth::platform
