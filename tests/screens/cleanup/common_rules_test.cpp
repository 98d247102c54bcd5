/*
 * Checks three small rules behind the clean-up screens: when an outcome deserves a receipt, how
 * moved paths are worded, and which row counts as hovered. Each case calls plain C++ directly,
 * with no scene or model.
 */
#include "screens/cleanup/common/cleanup_text.h"
#include "kit/rows/row_hover.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::common {
namespace {

TEST(CleanupCommon, ReceiptShowsOnlyWhenItSaysSomething)
{
    EXPECT_FALSE(showsReceipt(std::nullopt));
    EXPECT_FALSE(showsReceipt(Trash::Outcome{}));
    Trash::Outcome moved;
    moved.moved = {"/a"};
    EXPECT_TRUE(showsReceipt(moved));
    Trash::Outcome failed;
    failed.failed = {{"/a", "Nope."}};
    EXPECT_TRUE(showsReceipt(failed));
    // An enumeration error is enough by itself, with both lists empty.
    Trash::Outcome listing;
    listing.enumerationError = "unreadable";
    EXPECT_TRUE(showsReceipt(listing));
}

TEST(CleanupCommon, MovedLinesNameWhatMoved)
{
    const std::map<std::string, std::string> names{{"/home/u/.npm/_cacache", "npm cache"}};
    EXPECT_EQ(movedLines({"/home/u/.npm/_cacache", "/home/u/Desktop/a.jpg", "/srv/x"}, names, "/home/u"),
              (std::vector<std::string>{"npm cache \u00b7 ~/.npm/_cacache", "~/Desktop/a.jpg", "/srv/x"}));
    // The limit of 2 keeps two of the three paths and sums up the rest.
    EXPECT_EQ(movedLines({"/a", "/b", "/c"}, {}, "/home/u", 2), (std::vector<std::string>{"/a", "/b", "and 1 more"}));
    // "/home/users" merely starts with the same letters as "/home/u", so it must not be shortened
    // to "~".
    EXPECT_EQ(movedLines({"/home/users/x"}, {}, "/home/u"), (std::vector<std::string>{"/home/users/x"}));
}

// Moving from one row to the next: the new row enters before the old one
// leaves, or after; either way only the new row stays lit.
TEST(CleanupCommon, HoverFollowsThePointer)
{
    kit::RowHover hover;
    hover.enter("a");
    hover.enter("b");
    // This late leave names a row that is no longer hovered, so it must not clear "b".
    hover.leave("a");
    EXPECT_EQ(hover.hovered(), "b");
    hover.leave("b");
    EXPECT_EQ(hover.hovered(), "");
    hover.enter("a");
    hover.leave("a");
    hover.enter("b");
    EXPECT_EQ(hover.hovered(), "b");
}

} // namespace
} // namespace corvalinth::screens::cleanup::common
