/*
 * Checks the rule that sorts one file by its birth time into the day, week and month totals or the
 * undated count, and decides whether it is large and recent enough to be listed.
 */
#include "storage/history/arrivals.h"

#include <gtest/gtest.h>

using namespace corvalinth;

TEST(ArrivalAccounting, WindowBoundariesAndListingRule)
{
    // The fraction of the second is dropped before the cut-offs are derived, so all of them are
    // whole seconds.
    const ArrivalCutoffs c = ArrivalCutoffs::at(1'700'000'000.75);
    EXPECT_EQ(c.now, 1'700'000'000);
    EXPECT_EQ(c.day, c.now - 86'400);
    EXPECT_EQ(c.week, c.now - 604'800);
    EXPECT_EQ(c.month, c.now - 2'592'000);

    struct Case {
        const char* what;
        std::int64_t born;
        std::int64_t bytes;
        int day, week, month, undated;
        bool listed;
    };
    // Both ends of a window are inclusive: a birth at the cut-off or exactly now counts. Zero,
    // negative and future times are undated, while a file that is merely too old adds to no
    // counter. Listing needs more than 10'000'000 bytes and a birth within the month; 19'532
    // blocks of 512 bytes are 10'000'384, the first whole number of blocks above that limit.
    const Case cases[] = {
        {"exactly at the day cut-off", c.day, 100, 1, 1, 1, 0, false},
        {"one second before the day cut-off", c.day - 1, 100, 0, 1, 1, 0, false},
        {"at the week cut-off", c.week, 100, 0, 1, 1, 0, false},
        {"at the month cut-off", c.month, 100, 0, 0, 1, 0, false},
        {"before the month", c.month - 1, 100, 0, 0, 0, 0, false},
        {"born now", c.now, 100, 1, 1, 1, 0, false},
        {"born in the future", c.now + 1, 100, 0, 0, 0, 1, false},
        {"no creation time", 0, 100, 0, 0, 0, 1, false},
        {"negative time", -5, 100, 0, 0, 0, 1, false},
        {"exactly 10,000,000 bytes", c.day, 10'000'000, 1, 1, 1, 0, false},
        {"19,532 blocks", c.day, 10'000'384, 1, 1, 1, 0, true},
        {"large at the month cut-off", c.month, 20'000'000, 0, 0, 1, 0, true},
        {"large but old", c.month - 1, 20'000'000, 0, 0, 0, 0, false},
    };
    for (const auto& k : cases) {
        Arrivals a;
        const bool listed = accountArrival(a, c, k.born, k.bytes);
        EXPECT_EQ(a.dayCount, k.day) << k.what;
        EXPECT_EQ(a.weekCount, k.week) << k.what;
        EXPECT_EQ(a.monthCount, k.month) << k.what;
        EXPECT_EQ(a.undated, k.undated) << k.what;
        // The expected count is 0 or 1, so the product is the file's full size inside the day and
        // 0 outside it.
        EXPECT_EQ(a.dayBytes, k.day * k.bytes) << k.what;
        EXPECT_EQ(listed, k.listed) << k.what;
    }
}
