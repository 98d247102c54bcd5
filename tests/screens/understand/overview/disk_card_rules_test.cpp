#include "screens/understand/overview/disk_card_rules.h"
#include "tests/screens/understand/overview/overview_test_support.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::overview {
namespace {

using testing::GB;

TEST(DiskRing, UsedArcLeavesOutWhatTheCountedSourcesCanGiveBack)
{
    struct Case {
        std::int64_t total, available, reclaimable, used;
    } cases[] = {
        {500 * GB, 100 * GB, 50 * GB, 350 * GB},
        {500 * GB, 100 * GB, 0, 400 * GB},
        {500 * GB, 100 * GB, 600 * GB, 0}, // more to give back than is used: no grey arc
        {100 * GB, 120 * GB, 10 * GB, 0},  // available above total (odd facts): nothing used
        {0, 0, 0, 0},
        {500 * GB, 100 * GB, -5, 400 * GB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringUsed(c.total, c.available, c.reclaimable), c.used) << c.total << " " << c.available;
}

TEST(DiskRing, SegmentsFollowTheGreyArcInCostOrder)
{
    const RingValues v{350 * GB, 30 * GB, 15 * GB, 5 * GB, 100 * GB, 500 * GB};
    EXPECT_DOUBLE_EQ(ringUsedEnd(v), 0.70);
    const auto segments = ringSegments(v);
    ASSERT_EQ(segments.size(), 3u);
    // The 5 GB review band is 0.01 of the disk, under the minimum, so it is
    // drawn 0.012 long and ends at 0.802.
    const double ends[] = {0.76, 0.79, 0.802};
    const CostClass costs[] = {CostClass::safe, CostClass::rebuilds, CostClass::review};
    double start = 0.70;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(segments[i].start, start, 1e-12) << i;
        EXPECT_NEAR(segments[i].end, ends[i], 1e-12) << i;
        EXPECT_EQ(segments[i].cost, costs[i]);
        start = segments[i].end;
    }
}

TEST(DiskRing, TinyBandsGetTheMinimumAndNothingPassesTheFullCircle)
{
    // A 1-byte review band on a 1 TB disk is still drawn, at the minimum.
    const RingValues tiny{400 * GB, 0, 0, 1, 600 * GB - 1, 1000 * GB};
    auto segments = ringSegments(tiny);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].cost, CostClass::review);
    EXPECT_NEAR(segments[0].end - segments[0].start, kMinimumSegment, 1e-12);

    // Zero bands draw no segment; all values zero: the whole is 1 and nothing is drawn.
    EXPECT_TRUE(ringSegments({400 * GB, 0, 0, 0, 600 * GB, 1000 * GB}).empty());
    const RingValues none{};
    EXPECT_DOUBLE_EQ(ringWhole(none), 1.0);
    EXPECT_DOUBLE_EQ(ringUsedEnd(none), 0.0);
    EXPECT_TRUE(ringSegments(none).empty());

    // A full disk: the grey arc reaches the end, later segments are cut at 1.
    const RingValues full{1000, 1, 1, 0, 0, 1002};
    segments = ringSegments(full);
    ASSERT_EQ(segments.size(), 2u);
    for (const auto& s : segments) {
        EXPECT_LE(s.end, 1.0);
        EXPECT_LE(s.start, s.end);
    }
    EXPECT_DOUBLE_EQ(segments[1].end, 1.0);
}

TEST(DiskRing, CriticalBelowTenGigabytesAndTheTooltip)
{
    EXPECT_TRUE(isCritical(9'999'999'999));
    EXPECT_FALSE(isCritical(10'000'000'000));

    struct Case {
        std::string name;
        std::int64_t total, available;
        std::string help;
    } cases[] = {
        {"Home", 500 * GB, 100 * GB, "Home: 400 GB used of 500 GB"},
        {"", 500 * GB, 100 * GB, "This volume: 400 GB used of 500 GB"},
        {"Home", 500 * GB, 9'999'999'999,
         "Home: 490 GB used of 500 GB. Under 10 GB free \u2014 the system needs headroom for swap, snapshots and "
         "updates."},
        {"Home", 500 * GB, 10'000'000'000, "Home: 490 GB used of 500 GB"},
        {"Odd", 10 * GB, 20 * GB, "Odd: 0 B used of 10 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringHelp(c.name, c.total, c.available), c.help);
}

TEST(DiskRing, CentreTextsAndAccessibleName)
{
    const RingValues v{350 * GB, 30 * GB, 15 * GB, 5 * GB, 100 * GB, 500 * GB};
    EXPECT_EQ(ringFreeFigure(v), "100 GB");
    EXPECT_EQ(ringFreeCaption(v), "free of 500 GB");
    const RingValues none{};
    EXPECT_EQ(ringFreeFigure(none), "0 B");
    EXPECT_EQ(ringFreeCaption(none), "free");
}

// Before the volume's measurement answers, its zeros are not figures: the
// card reads "—", is not short of room and offers no headroom tooltip.
TEST(DiskRing, NothingKnownBeforeTheVolumeAnswers)
{
    struct Case {
        const char* what;
        std::optional<std::int64_t> available;
        bool critical;
    } cases[] = {
        {"not answered", std::nullopt, false},
        {"answered, full", 0, true},
        {"answered, short", 9'999'999'999, true},
        {"answered, roomy", 10'000'000'000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCritical(c.available), c.critical) << c.what;
        EXPECT_EQ(ringHelp("Home", 500 * GB, c.available).empty(), !c.available) << c.what;
    }

    RingValues unknown{0, 2 * GB, 0, 0, 0, 0};
    unknown.known = false;
    EXPECT_EQ(ringFreeFigure(unknown), "\u2014");
    EXPECT_EQ(ringFreeCaption(unknown), "free");
    RingValues full{500 * GB, 0, 0, 0, 0, 500 * GB};
    EXPECT_EQ(ringFreeFigure(full), "0 B") << "a full disk that answered is 0 B";
    EXPECT_EQ(ringFreeCaption(full), "free of 500 GB");
}

// The ring is one accessible element: it says the figures the card shows,
// its centre as drawn and the reclaim column's figures beside it, in every
// state; never the zeros of a volume that has not answered, nor the bands
// the ring clamps to the used space.
TEST(DiskRing, AccessibleNameSaysWhatTheCardShows)
{
    RingValues measured{350 * GB, 30 * GB, 15 * GB, 5 * GB, 100 * GB, 500 * GB};
    RingValues unknown{};
    unknown.known = false;
    RingValues clamped{0, 2 * GB, 0, 0, 0, 2 * GB}; // a full 2 GB disk, 47 GB found elsewhere
    RingValues noCapacity{};
    struct Case {
        const char* what;
        RingValues ring;
        std::int64_t total, safe;
        const char* name;
    } cases[] = {
        {"measured", measured, 50 * GB, 30 * GB, "100 GB free of 500 GB, up to 50 GB can be freed, 30 GB of it safe"},
        {"nothing safe", measured, 20 * GB, 0, "100 GB free of 500 GB, up to 20 GB can be freed"},
        {"nothing found", measured, 0, 0, "100 GB free of 500 GB"},
        {"not answered, something found", unknown, 47'000'000, 47'000'000,
         "\u2014 free, up to 47 MB can be freed, 47 MB of it safe"},
        {"not answered, nothing found", unknown, 0, 0, "\u2014 free"},
        {"more found than the disk uses", clamped, 47 * GB, 40 * GB,
         "0 B free of 2.0 GB, up to 47 GB can be freed, 40 GB of it safe"},
        {"answered without a capacity", noCapacity, 0, 0, "0 B free"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringAccessibleName(c.ring, c.total, c.safe), c.name) << c.what;
}

TEST(EmptyTrashQuestion, TitleAndPluralOfItems)
{
    EXPECT_EQ(emptyTrashTitle(2'100'000'000), "Permanently delete 2.1 GB?");
    struct Case {
        std::int64_t items;
        std::string message;
    } cases[] = {
        {1, "1 item. This cannot be undone."},
        {0, "0 items. This cannot be undone."},
        {2, "2 items. This cannot be undone."},
        {12345, "12345 items. This cannot be undone."},
    };
    // Bare digits even where the locale groups them.
    corvalinth::testing::GroupingLocale grouping;
    for (const Case& c : cases)
        EXPECT_EQ(emptyTrashMessage(c.items), c.message);
}

} // namespace
} // namespace corvalinth::screens::understand::overview
