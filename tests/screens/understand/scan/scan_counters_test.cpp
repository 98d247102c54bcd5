/*
 * Checks how scan progress becomes the short texts of a counter card: first the rate arithmetic by
 * itself, then whole progress records turned into their texts through a table of cases.
 */
#include "screens/understand/scan/scan_counters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvalinth;
using namespace corvalinth::screens::understand::scan;

TEST(ScanCounters, RateWaitsForTheFirstFifthOfASecondAndIsTruncated)
{
    EXPECT_EQ(scanRate(5000, 0.1), 0);
    // The limit itself still gives 0: at exactly 0.2 seconds there is no rate yet, while 5000 over
    // 0.25 seconds gives 20000.
    EXPECT_EQ(scanRate(5000, 0.2), 0);
    EXPECT_EQ(scanRate(5000, 0.25), 20000);
    EXPECT_EQ(scanRate(1000, 3.0), 333); // truncated, not rounded
    // NaN compares false with every number, so a test such as "seconds <= 0.2" would let it
    // through to the division.
    EXPECT_EQ(scanRate(1000, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(scanRate(1000, -1.0), 0);
    EXPECT_EQ(scanRateText(0, 0.05), "0/s");
}

// The card shows skipped folders only once there are some; its other
// counters always show, zero included.
TEST(ScanCounters, TextsOfTheCard)
{
    struct Case {
        const char* what;
        ScanProgress progress;
        ScanCounterTexts texts;
    };
    // In the second row 42 over 2.0 seconds gives 21/s; in the last, 0.1 seconds is too short for
    // a rate, so 7 files still read 0/s.
    const Case cases[] = {
        {"before the first event", {}, {"0", "0 B", "0/s", ""}},
        {"running, nothing skipped", {42, 1'500'000, "/a", "/a", 0, 2.0}, {"42", "1.5 MB", "21/s", ""}},
        {"some folders skipped", {7, 999, "/a", "/a", 12, 0.1}, {"7", "999 B", "0/s", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScanCounterTexts texts = scanCounterTexts(c.progress);
        EXPECT_EQ(texts.files, c.texts.files);
        EXPECT_EQ(texts.measured, c.texts.measured);
        EXPECT_EQ(texts.rate, c.texts.rate);
        EXPECT_EQ(texts.skipped, c.texts.skipped);
    }
}
