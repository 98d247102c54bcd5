#include "app/volume_figures.h"

#include <gtest/gtest.h>

using namespace corvalinth::app;
using corvalinth::platform::diskFigures;
using corvalinth::platform::VolumeSpace;

namespace {
// A reading in bytes: `blocks` of one byte, `free` of them free, `available`
// of those for the user.
std::optional<corvalinth::platform::DiskFigures> reading(std::uint64_t blocks, std::uint64_t free,
                                                         std::uint64_t available, bool readOnly = false)
{
    return diskFigures(VolumeSpace{blocks, free, available, 1, readOnly});
}
} // namespace

// Before the volume's measurement answers, the sidebar and the rail show no
// figure but "—" and are not short of room; once it answers, a full disk is
// a full disk.
TEST(VolumeFigures, NothingShowsUntilTheVolumeAnswers)
{
    struct Row {
        const char* what;
        std::optional<corvalinth::platform::DiskFigures> disk;
        VolumeFigures figures;
    };
    const std::vector<Row> rows = {
        {"not answered", std::nullopt, {false, "\u2014", "\u2014", "\u2014"}},
        {"answered with no size", reading(0, 0, 0), {false, "\u2014", "\u2014", "\u2014"}},
        {"answered with no size but free blocks", reading(0, 5, 5), {false, "\u2014", "\u2014", "\u2014"}},
        {"answered, full", reading(500'000'000'000, 0, 0), {true, "0 B", "100%", "0 B free of 500 GB"}},
        {"answered, short",
         reading(500'000'000'000, 9'999'999'999, 9'999'999'999),
         {true, "10.00 GB", "99%", "10.0 GB free of 500 GB"}},
        {"answered, roomy",
         reading(500'000'000'000, 12'000'000'000, 12'000'000'000),
         {false, "12.00 GB", "98%", "12 GB free of 500 GB"}},
    };
    for (const Row& row : rows) {
        const VolumeFigures got = volumeFigures(row.disk);
        EXPECT_EQ(got.lowOnSpace, row.figures.lowOnSpace) << row.what;
        EXPECT_EQ(got.freeText, row.figures.freeText) << row.what;
        EXPECT_EQ(got.usedText, row.figures.usedText) << row.what;
        EXPECT_EQ(got.shareHelp, row.figures.shareHelp) << row.what;
    }
}

// The sidebar's free figure, the rail's share and their help as df counts a
// disk: used is the blocks less the free ones, the share df's Use% (used ÷
// (used + available), rounded up), and the blocks kept for the system are
// named, never counted as used.
TEST(VolumeFigures, UsedAsDfCountsItWithTheReserveNamed)
{
    struct Row {
        const char* what;
        std::optional<corvalinth::platform::DiskFigures> disk;
        VolumeFigures figures;
    };
    const std::vector<Row> rows = {
        {"no reserve", reading(200, 100, 100), {true, "100 B", "50%", "100 B free of 200 B"}},
        {"5% kept",
         reading(1'000'000'000'000, 300'000'000'000, 250'000'000'000),
         {false, "250.00 GB", "74%", "250 GB free of 1.0 TB, 50 GB reserved for the system"}},
        // The report's disk: 192 GB and 71% when the reserve counted as used.
        {"a large reserve",
         reading(272'000'000'000, 248'000'000'000, 80'000'000'000),
         {false, "80.00 GB", "24%", "80 GB free of 272 GB, 168 GB reserved for the system"}},
        {"full for the user",
         reading(100'000'000'000, 5'000'000'000, 0),
         {true, "0 B", "100%", "0 B free of 100 GB, 5.0 GB reserved for the system"}},
        {"everything kept, nothing used",
         reading(100'000'000'000, 100'000'000'000, 0),
         {true, "0 B", "0%", "0 B free of 100 GB, 100 GB reserved for the system"}},
        // Read-only: not full of data and never short of room.
        {"read-only, nothing available",
         reading(100'000'000'000, 70'000'000'000, 0, true),
         {false, "70.00 GB", "30%", "70 GB free of 100 GB, read-only"}},
        {"read-only and full", reading(700'000'000, 0, 0, true), {false, "0 B", "100%", "0 B free of 700 MB, read-only"}},
        // Rounded up as df rounds: a disk shows 0% only when nothing is in use
        // and 100% only when nothing is left to write.
        {"half a percent", reading(1000, 995, 995), {true, "995 B", "1%", "995 B free of 1.0 KB"}},
        {"under half a percent", reading(1000, 996, 996), {true, "996 B", "1%", "996 B free of 1.0 KB"}},
        {"empty", reading(1000, 1000, 1000), {true, "1.00 KB", "0%", "1.0 KB free of 1.0 KB"}},
        {"one byte left", reading(200, 1, 1), {true, "1 B", "100%", "1 B free of 200 B"}},
        {"just under full", reading(1000, 5, 5), {true, "5 B", "100%", "5 B free of 1.0 KB"}},
        {"odd facts: more available than the size", reading(1000, 2000, 2000), {true, "2.00 KB", "0%", "2.0 KB free of 1.0 KB"}},
        {"a quarter of 4 TB",
         reading(4'000'000'000'000, 1'000'000'000'000, 1'000'000'000'000),
         {false, "1.00 TB", "75%", "1.0 TB free of 4.0 TB"}},
    };
    for (const Row& row : rows) {
        const VolumeFigures got = volumeFigures(row.disk);
        EXPECT_EQ(got.lowOnSpace, row.figures.lowOnSpace) << row.what;
        EXPECT_EQ(got.freeText, row.figures.freeText) << row.what;
        EXPECT_EQ(got.usedText, row.figures.usedText) << row.what;
        EXPECT_EQ(got.shareHelp, row.figures.shareHelp) << row.what;
    }
}
