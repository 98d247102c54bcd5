#include "screens/understand/overview/disk_card_rules.h"
#include "tests/screens/understand/overview/overview_test_support.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::overview {
namespace {

using testing::GB;

// A volume of `size` bytes with `used` in use and `free` to write; the rest
// is kept for the system.
std::optional<platform::DiskFigures> disk(std::int64_t size, std::int64_t used, std::int64_t free,
                                          bool readOnly = false)
{
    return platform::diskFigures({std::uint64_t(size), std::uint64_t(size - used), std::uint64_t(free), 1, readOnly});
}

TEST(DiskRing, UsedArcLeavesOutWhatTheCountedSourcesCanGiveBack)
{
    struct Case {
        std::int64_t used, reclaimable, arc;
    } cases[] = {
        {400 * GB, 50 * GB, 350 * GB},
        {400 * GB, 0, 400 * GB},
        {400 * GB, 600 * GB, 0}, // more to give back than is used: no grey arc
        {0, 10 * GB, 0},         // nothing used
        {0, 0, 0},
        {400 * GB, -5, 400 * GB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringUsed(c.used, c.reclaimable), c.arc) << c.used << " " << c.reclaimable;
}

// The ring's values come from the volume's figures as df counts them: the
// blocks kept for the system are neither the grey arc nor free track.
TEST(DiskRing, ValuesOfAVolumeKeepTheReserveApart)
{
    struct Case {
        const char* what;
        std::optional<platform::DiskFigures> disk;
        std::int64_t reclaimable;
        std::int64_t used, free, reserved, capacity;
        bool known, readOnly;
        double reservedStart;
    } cases[] = {
        {"no reserve", disk(500 * GB, 400 * GB, 100 * GB), 50 * GB, 350 * GB, 100 * GB, 0, 500 * GB, true, false, 1.0},
        {"5% kept", disk(500 * GB, 375 * GB, 100 * GB), 0, 375 * GB, 100 * GB, 25 * GB, 500 * GB, true, false, 0.95},
        // The report's disk: total less available read 192 GB used.
        {"a large reserve", disk(272 * GB, 24 * GB, 80 * GB), 0, 24 * GB, 80 * GB, 168 * GB, 272 * GB, true, false,
         104.0 / 272.0},
        {"full for the user", disk(100 * GB, 95 * GB, 0), 0, 95 * GB, 0, 5 * GB, 100 * GB, true, false, 0.95},
        {"read-only, nothing available", disk(100 * GB, 30 * GB, 0, true), 0, 30 * GB, 70 * GB, 0, 100 * GB, true,
         true, 1.0},
        {"not known", std::nullopt, 5 * GB, 0, 0, 0, 0, false, false, 1.0},
    };
    for (const Case& c : cases) {
        const RingValues v = ringValues(c.disk, c.reclaimable, 0, 0, 0);
        EXPECT_EQ(v.used, c.used) << c.what;
        EXPECT_EQ(v.free, c.free) << c.what;
        EXPECT_EQ(v.reserved, c.reserved) << c.what;
        EXPECT_EQ(v.capacity, c.capacity) << c.what;
        EXPECT_EQ(v.known, c.known) << c.what;
        EXPECT_EQ(v.readOnly, c.readOnly) << c.what;
        EXPECT_NEAR(ringReservedStart(v), c.reservedStart, 1e-12) << c.what;
    }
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

    // The reserve is part of the whole: the grey arc and the bands are
    // fractions of the disk's size, and the reserve's arc closes the circle.
    RingValues kept{325 * GB, 30 * GB, 15 * GB, 5 * GB, 100 * GB, 500 * GB};
    kept.reserved = 25 * GB;
    EXPECT_DOUBLE_EQ(ringWhole(kept), 500.0 * GB);
    EXPECT_DOUBLE_EQ(ringUsedEnd(kept), 0.65);
    EXPECT_NEAR(ringSegments(kept).back().end, 0.752, 1e-12);
    EXPECT_DOUBLE_EQ(ringReservedStart(kept), 0.95);
}

TEST(DiskRing, CriticalBelowTenGigabytesAndTheTooltip)
{
    EXPECT_TRUE(isCritical(disk(500 * GB, 400 * GB, 9'999'999'999)));
    EXPECT_FALSE(isCritical(disk(500 * GB, 400 * GB, 10'000'000'000)));

    const std::string headroom =
        ". Under 10 GB free \u2014 the system needs headroom for swap, snapshots and updates.";
    struct Case {
        std::string name;
        std::optional<platform::DiskFigures> disk;
        std::string help;
    } cases[] = {
        {"Home", disk(500 * GB, 400 * GB, 100 * GB), "Home: 400 GB used of 500 GB"},
        {"", disk(500 * GB, 400 * GB, 100 * GB), "This volume: 400 GB used of 500 GB"},
        {"Home", disk(500 * GB, 490 * GB + 1, 9'999'999'999), "Home: 490 GB used of 500 GB" + headroom},
        {"Home", disk(500 * GB, 490 * GB, 10'000'000'000), "Home: 490 GB used of 500 GB"},
        {"Odd", platform::diskFigures({10 * GB, 10 * GB, 20 * GB, 1}), "Odd: 0 B used of 10 GB"},
        // Used as df counts it; the reserve named as what it is.
        {"Home", disk(500 * GB, 375 * GB, 100 * GB), "Home: 375 GB used of 500 GB, 25 GB reserved for the system"},
        {"Home", disk(272 * GB, 24 * GB, 80 * GB), "Home: 24 GB used of 272 GB, 168 GB reserved for the system"},
        {"Home", disk(100 * GB, 95 * GB, 0), "Home: 95 GB used of 100 GB, 5.0 GB reserved for the system" + headroom},
        // Read-only: nothing can be written there, so no headroom is asked for.
        {"Disc", disk(100 * GB, 30 * GB, 0, true), "Disc: 30 GB used of 100 GB, read-only"},
        {"Disc", disk(700'000'000, 700'000'000, 0, true), "Disc: 700 MB used of 700 MB, read-only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringHelp(c.name, c.disk), c.help);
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
        std::optional<platform::DiskFigures> disk;
        bool critical;
    } cases[] = {
        {"not answered", std::nullopt, false},
        {"answered, full", disk(500 * GB, 500 * GB, 0), true},
        {"answered, full for the user, the reserve left", disk(500 * GB, 475 * GB, 0), true},
        {"answered, short", disk(500 * GB, 400 * GB, 9'999'999'999), true},
        {"answered, roomy", disk(500 * GB, 400 * GB, 10'000'000'000), false},
        {"read-only, nothing available", disk(500 * GB, 100 * GB, 0, true), false},
        {"read-only and full", disk(500 * GB, 500 * GB, 0, true), false},
        {"no size told", platform::diskFigures({0, 0, 0, 4096}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCritical(c.disk), c.critical) << c.what;
        EXPECT_EQ(ringHelp("Home", c.disk).empty(), !c.disk) << c.what;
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
    const RingValues kept = ringValues(disk(272 * GB, 24 * GB, 80 * GB), 0, 0, 0, 0);
    const RingValues readOnly = ringValues(disk(100 * GB, 30 * GB, 0, true), 0, 0, 0, 0);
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
        {"blocks kept for the system", kept, 0, 0, "80 GB free of 272 GB, 168 GB reserved for the system"},
        {"blocks kept, something found", kept, 3 * GB, 0,
         "80 GB free of 272 GB, 168 GB reserved for the system, up to 3.0 GB can be freed"},
        {"read-only", readOnly, 0, 0, "70 GB free of 100 GB, read-only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringAccessibleName(c.ring, c.total, c.safe), c.name) << c.what;
}

// The quiet line under the centre's figure: what the reserve's arc is, or
// that the volume is read-only; nothing otherwise, nor before the volume answers.
TEST(DiskRing, NoteUnderTheCentre)
{
    RingValues unknown = ringValues(std::nullopt, 0, 0, 0, 0);
    unknown.reserved = 5 * GB; // never said while not known
    struct Case {
        const char* what;
        RingValues ring;
        const char* note;
    } cases[] = {
        {"no reserve", ringValues(disk(500 * GB, 400 * GB, 100 * GB), 0, 0, 0, 0), ""},
        {"5% kept", ringValues(disk(500 * GB, 375 * GB, 100 * GB), 0, 0, 0, 0), "25 GB reserved"},
        {"full for the user", ringValues(disk(100 * GB, 95 * GB, 0), 0, 0, 0, 0), "5.0 GB reserved"},
        {"read-only", ringValues(disk(100 * GB, 30 * GB, 0, true), 0, 0, 0, 0), "read-only"},
        {"not known", unknown, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ringNote(c.ring), c.note) << c.what;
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
