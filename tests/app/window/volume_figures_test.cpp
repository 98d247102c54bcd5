#include "app/volume_figures.h"

#include <gtest/gtest.h>

using namespace corvalinth::app;

// Before the volume's measurement answers, the sidebar and the rail show no
// figure but "—" and are not short of room; once it answers, a full disk is
// a full disk.
TEST(VolumeFigures, NothingShowsUntilTheVolumeAnswers)
{
    struct Row {
        const char* what;
        std::int64_t total;
        std::optional<std::int64_t> available;
        VolumeFigures figures;
    };
    const std::vector<Row> rows = {
        {"not answered", 0, std::nullopt, {false, "\u2014", "\u2014", "\u2014"}},
        {"not answered, a total from before", 500'000'000'000, std::nullopt, {false, "\u2014", "\u2014", "\u2014"}},
        {"answered, full", 500'000'000'000, 0, {true, "0 B", "100%", "0 B free of 500 GB"}},
        {"answered, short", 500'000'000'000, 9'999'999'999, {true, "10.00 GB", "98%", "10.0 GB free of 500 GB"}},
        {"answered, roomy", 500'000'000'000, 12'000'000'000, {false, "12.00 GB", "98%", "12 GB free of 500 GB"}},
    };
    for (const Row& row : rows) {
        const VolumeFigures got = volumeFigures(row.total, row.available);
        EXPECT_EQ(got.lowOnSpace, row.figures.lowOnSpace) << row.what;
        EXPECT_EQ(got.freeText, row.figures.freeText) << row.what;
        EXPECT_EQ(got.usedText, row.figures.usedText) << row.what;
        EXPECT_EQ(got.shareHelp, row.figures.shareHelp) << row.what;
    }
}
