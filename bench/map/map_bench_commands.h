#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace corvalinth::bench {

int mapLayout(int argc, char** argv);
int mapListRowsBench(int argc, char** argv);
int mapPaint(int argc, char** argv);
int mapHover(int argc, char** argv);
int mapShow(int argc, char** argv);

// "--name value" among the arguments, else the fallback.
inline double option(int argc, char** argv, const char* name, double fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atof(argv[i + 1]);
    return fallback;
}

struct Timings {
    double best = 0;
    double median = 0;
};

// Runs `job` `repeat` times and returns the fastest and the median in milliseconds.
template <typename Job>
Timings timeRuns(int repeat, Job&& job)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        job();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

} // namespace corvalinth::bench
