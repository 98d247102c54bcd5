/*
 * Measures what one system sample costs while many idle processes exist. The children are started
 * first and stay alive through all the samples, then are killed and reaped before the figures are
 * printed. Each sample is timed on two clocks, processor time of the calling thread and wall time,
 * and the medians are reported. Process counts in the output come from the last sample.
 */
#include "bench/bench_commands.h"

#include "platform/system_sampler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Counts the calling thread only, so work done on other threads would not show in the result.
double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: 30 samples yield v[15], the 16th smallest. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

// corvalinth-bench monitor-sample [--processes N] [--samples N]: starts N
// sleeping processes, then times system monitor samples (each compared with
// the one before, as while the monitor runs) and prints their time and their
// share of one core at the monitor's 2-second interval.
int corvalinth::bench::monitorSample(int argc, char** argv)
{
    int spawn = 500;
    int samples = 30;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--processes") == 0 && i + 1 < argc) {
            spawn = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc) {
            // At least one sample is forced, since max_element is dereferenced below and needs a
            // non-empty list.
            samples = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: corvalinth-bench monitor-sample [--processes N] [--samples N]\n");
            return 2;
        }
    }

    std::vector<pid_t> children;
    for (int i = 0; i < spawn; ++i) {
        pid_t child = ::fork();
        if (child == 0) {
            ::pause();
            ::_exit(0);
        }
        // A failed fork ends the loop but not the run; "spawned" reports how many really started.
        if (child < 0) {
            std::fprintf(stderr, "corvalinth-bench: could start only %d processes\n", i);
            break;
        }
        children.push_back(child);
    }

    platform::SystemSampler sampler;
    // An untimed first sample, so that the first timed one already has a predecessor.
    platform::SystemReading reading = sampler.sample();
    std::vector<double> cpu;
    std::vector<double> wall;
    for (int i = 0; i < samples; ++i) {
        ::usleep(100'000);
        double c0 = threadCpuSeconds();
        double w0 = wallSeconds();
        reading = sampler.sample();
        cpu.push_back(threadCpuSeconds() - c0);
        wall.push_back(wallSeconds() - w0);
    }

    // All are signalled before the first wait, so they end side by side; the waits then leave no
    // zombies.
    for (pid_t child : children)
        ::kill(child, SIGKILL);
    for (pid_t child : children)
        ::waitpid(child, nullptr, 0);

    // A median of 4 ms gives 0.004 / 2.0 * 100 = 0.2 percent of a core.
    const double interval = 2.0;
    nlohmann::json out = {
        {"spawned", children.size()},
        {"processesTotal", reading.processesTotal},
        {"processesVisible", reading.processesVisible},
        {"processesPublished", reading.processes.size()},
        {"samples", samples},
        {"sampleCpuMsMedian", median(cpu) * 1e3},
        {"sampleCpuMsMax", *std::max_element(cpu.begin(), cpu.end()) * 1e3},
        {"sampleWallMsMedian", median(wall) * 1e3},
        {"coreSharePercentAt2s", median(cpu) / interval * 100},
    };
    std::cout << out.dump(2) << "\n";
    return 0;
}
