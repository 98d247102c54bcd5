/*
 * Checks the one-line description of a computer, built from processor name, core count, memory in
 * bytes and uptime in seconds, against exact texts.
 */
#include "model/monitor/machine_summary.h"

#include <gtest/gtest.h>

namespace corvalinth::testing {

using namespace corvalinth::model;
namespace {

TEST(MachineSummary, NamesTheProcessorCoresMemoryAndUptime)
{
    struct Case {
        std::string processor;
        int cores;
        std::int64_t memory;
        std::int64_t uptime;
        std::string expected;
    };
    // Uptime is cut down, not rounded: 3599 s gives 0h, and 86399 s gives 23h with no day part. A
    // name of only spaces and tabs counts as empty.
    const Case cases[] = {
        {"AMD Ryzen 7 5800X", 16, 32LL << 30, 90'000, "AMD Ryzen 7 5800X · 16 cores · 32G · up 1d 1h"},
        {" \tIntel(R) Core(TM) i5 \t", 4, 8LL << 30, 3'599, "Intel(R) Core(TM) i5 · 4 cores · 8.0G · up 0h"},
        {"", 2, 1536LL << 20, 86'399, "This computer · 2 cores · 1.5G · up 23h"},
        {" \t ", 1, 512LL << 20, 86'400, "This computer · 1 cores · 512M · up 1d 0h"},
        {"ARMv8 Processor rev 4", 8, 4LL << 30, 10 * 86'400 + 7'200 + 59,
         "ARMv8 Processor rev 4 · 8 cores · 4.0G · up 10d 2h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model::machineSummaryText(c.processor, c.cores, c.memory, c.uptime), c.expected);
}

} // namespace
} // namespace corvalinth::testing
