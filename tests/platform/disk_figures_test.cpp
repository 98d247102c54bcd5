#include "platform/disk_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace corvalinth::platform;

// A statvfs reading as a person should see it: used as df counts it (blocks
// less free blocks), free as what an ordinary user may still write, the
// blocks kept for the system apart from both, and df's Use%.
TEST(DiskFigures, ReadingsOfEveryShape)
{
    constexpr std::uint64_t B = 4096;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Row {
        const char* what;
        VolumeSpace reading;
        std::int64_t size, used, free, reserved;
        int percent;
    };
    const Row rows[] = {
        {"no reserve", {1000, 400, 400, B}, 1000 * B, 600 * B, 400 * B, 0, 60},
        // ext4's default: 5% of the blocks kept; total less available would say 75%.
        {"5% reserved", {1'000'000, 300'000, 250'000, B}, 1'000'000 * B, 700'000 * B, 250'000 * B, 50'000 * B, 74},
        // The disk of the report: 272 GB, 24 GB in use, 80 GB to write, 168 GB
        // kept; total less available read 192 GB used and 71%.
        {"a large reserve",
         {66'406'250, 60'546'875, 19'531'250, B},
         272'000'000'000,
         24'000'000'000,
         80'000'000'000,
         168'000'000'000,
         24},
        {"a 20% reserve in 1 KiB blocks, as mkfs.ext4 -m 20 makes it",
         {56037, 56023, 41606, 1024},
         56037 * 1024,
         14 * 1024,
         41606 * 1024,
         14417 * 1024,
         1},
        {"full for the user, the reserve left", {1000, 50, 0, B}, 1000 * B, 950 * B, 0, 50 * B, 100},
        {"full to the last block", {1000, 0, 0, B}, 1000 * B, 1000 * B, 0, 0, 100},
        {"everything kept, nothing used", {1000, 1000, 0, B}, 1000 * B, 0, 0, 1000 * B, 0},
        {"empty", {1000, 1000, 1000, B}, 1000 * B, 0, 1000 * B, 0, 0},
        // Rounded up as df rounds: 0.1% in use is 1%, never 0%.
        {"a sliver in use", {1000, 999, 999, B}, 1000 * B, 1 * B, 999 * B, 0, 1},
        {"exactly 1%", {1000, 990, 990, B}, 1000 * B, 10 * B, 990 * B, 0, 1},
        {"just over 99%", {100'000, 999, 999, B}, 100'000 * B, 99'001 * B, 999 * B, 0, 100},
        // Read-only: no available blocks, yet most are free. Not full of data:
        // nobody may write there, so nothing is kept for anyone.
        {"read-only, nothing available", {1000, 700, 0, B, true}, 1000 * B, 300 * B, 700 * B, 0, 30},
        {"read-only, answering as if writable", {1000, 700, 650, B, true}, 1000 * B, 300 * B, 700 * B, 0, 30},
        {"read-only image, full by nature", {1000, 0, 0, B, true}, 1000 * B, 1000 * B, 0, 0, 100},
        // Odd answers never make a figure negative.
        {"more free blocks than blocks", {1000, 1200, 1200, B}, 1000 * B, 0, 1200 * B, 0, 0},
        {"more available than free", {1000, 300, 400, B}, 1000 * B, 700 * B, 400 * B, 0, 64},
        {"too many bytes to count", {std::uint64_t(1) << 62, 0, 0, B}, kMax, kMax, 0, 0, 100},
    };
    for (const Row& row : rows) {
        const std::optional<DiskFigures> got = diskFigures(row.reading);
        ASSERT_TRUE(got.has_value()) << row.what;
        EXPECT_EQ(got->size, row.size) << row.what;
        EXPECT_EQ(got->used, row.used) << row.what;
        EXPECT_EQ(got->free, row.free) << row.what;
        EXPECT_EQ(got->reserved, row.reserved) << row.what;
        EXPECT_EQ(got->usedPercent, row.percent) << row.what;
        EXPECT_EQ(got->readOnly, row.reading.readOnly) << row.what;
    }
}

// A reading that tells no size has no figures: "not known", never 0 bytes free.
TEST(DiskFigures, NoSizeNoFigures)
{
    EXPECT_FALSE(diskFigures({0, 0, 0, 4096}).has_value()) << "no blocks";
    EXPECT_FALSE(diskFigures({0, 10, 10, 4096}).has_value()) << "no blocks but free ones";
    EXPECT_FALSE(diskFigures({1000, 400, 400, 0}).has_value()) << "blocks of no bytes";
    EXPECT_FALSE(readVolumeSpace("/no/such/place/at/all").has_value());
    EXPECT_FALSE(readVolumeSpace("").has_value());
}

