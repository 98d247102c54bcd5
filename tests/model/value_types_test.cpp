// The model's small value types: panes by raw value, scan states by kind
// and message.
#include "model/pane.h"
#include "model/scan_state.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::model;

TEST(PaneTest, OnlyAnExactRawValueNamesAPaneAndEveryPaneRoundTrips)
{
    // The names stand in the order of Pane::all, because the loop uses one index for both. A pane
    // added there needs its name here at the same position, or the loop reads past the end of this
    // array.
    const char* raw[] = {"overview", "treemap", "monitor", "search", "duplicates", "devJunk", "apps"};
    for (std::size_t i = 0; i < Pane::all.size(); ++i) {
        EXPECT_EQ(Pane::rawValue(Pane::all[i]), raw[i]);
        EXPECT_EQ(Pane::fromRawValue(raw[i]), Pane::all[i]);
    }
    // Near misses in case, separator and trailing space show that the text is matched without
    // folding or trimming.
    for (const char* other : {"Overview", "", "dev_junk", "treemap ", "storage map"})
        EXPECT_FALSE(Pane::fromRawValue(other).has_value()) << other;
}

TEST(ScanStateTest, EqualityComparesTheKindAndAFailuresMessage)
{
    const ScanState states[] = {ScanState::idle(), ScanState::scanning(), ScanState::done(),
                                ScanState::failed("Can't read /a"), ScanState::failed("Can't read /b")};
    // The five states all differ, so a pair may be equal just when i == j. Pair 3 and 4 differs in
    // the message alone.
    for (std::size_t i = 0; i < std::size(states); ++i)
        for (std::size_t j = 0; j < std::size(states); ++j)
            EXPECT_EQ(states[i] == states[j], i == j) << i << " " << j;
    EXPECT_EQ(ScanState::failed("x"), ScanState::failed("x"));
}
