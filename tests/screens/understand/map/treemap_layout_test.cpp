/*
 * Checks how the storage map turns file sizes into rectangles, from the ratio rule through the
 * placement of one folder to nested layout with a depth limit and a tile cap. Small cases are
 * compared with rectangles worked out by hand. Larger random ones are compared with a literal
 * implementation of the same rules, which the fast one must match exactly. The random generators
 * have fixed seeds, so a failing round can be repeated.
 */
#include "screens/understand/map/treemap_layout.h"
#include "tests/screens/understand/map/literal_layout.h"
#include "tests/screens/understand/map/map_trees.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace corvalinth::screens::understand::map {
namespace {

using testing::flatFolder;
using treemap::Placed;
using treemap::Rect;
using treemap::Tile;

// One tile a placement should hold, in order; the rectangle is the one before any inset.
struct Expected {
    std::string name;
    Rect rect;
};

void expectPlacement(const std::vector<Placed>& placement, const std::vector<Expected>& expected)
{
    // Stops here when the counts differ, since the loop would otherwise index past the shorter
    // list.
    ASSERT_EQ(placement.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(placement[i].node->name(), expected[i].name) << "tile " << i;
        // Compared exactly: placed edges are whole points, so no tolerance is needed.
        EXPECT_EQ(placement[i].rect, expected[i].rect)
            << expected[i].name << " at " << placement[i].rect.x << "," << placement[i].rect.y << " "
            << placement[i].rect.width << "x" << placement[i].rect.height;
    }
}

// Children named c0, c1, ... in the order given.
TEST(TreemapSquarify, placesTheWorkedExampleInRowsWithOutwardRounding)
{
    // The sizes add up to 2400, the area of 60 x 40, so one byte is one square point. c0 and c1
    // fill a strip 1200 / 40 = 30 wide, each 20 high; adding c2 would worsen the ratio from 1.5 to
    // 4, so a new row starts.
    auto f = flatFolder({600, 600, 400, 300, 200, 200, 100});
    // In the remaining 30 x 40, c2 and c3 share a row 700 / 30 = 23.33 high. c2 spans 30 to 47.14
    // and is rounded out to 48, while c3 starts at 47.14 and is rounded down to 47. Neighbours may
    // therefore overlap by one point, but no gap opens between them.
    expectPlacement(treemap::squarify(f.root->children(), {0, 0, 60, 40}, 16), {{"c0", {0, 0, 30, 20}},
                                                                                {"c1", {0, 20, 30, 20}},
                                                                                {"c2", {30, 0, 18, 24}},
                                                                                {"c3", {47, 0, 13, 24}},
                                                                                {"c4", {30, 23, 12, 17}},
                                                                                {"c5", {42, 23, 12, 17}},
                                                                                {"c6", {54, 23, 6, 17}}});
}

TEST(TreemapSquarify, edgeCases)
{
    struct Case {
        const char* what;
        std::vector<std::int64_t> sizes;
        Rect rect;
        // Compared with the exact area before rounding. In the case with a floor of 16, the
        // smaller tile has 1.5 x 10 = 15 points and is dropped, although rounding out would have
        // made it 2 x 10.
        double minimumArea;
        std::vector<Expected> expected;
    };
    // Edges are rounded outwards in each case: a width of 1.01 becomes 2, and 96% of a 10-point
    // width is 9.6 and becomes 10. In that last case the exact remainder is 0.4 wide, too thin to
    // place the second child.
    const std::vector<Case> cases = {
        {"all children empty", {0, 0, 0}, {0, 0, 60, 40}, 16, {}},
        {"empty children take no area",
         {0, 50, 0, 50},
         {0, 0, 10, 10},
         0,
         {{"c1", {0, 0, 10, 5}}, {"c3", {0, 5, 10, 5}}}},
        {"width exactly 1", {10}, {0, 0, 1, 10}, 0, {}},
        {"height exactly 1", {10}, {0, 0, 10, 1}, 0, {}},
        {"width 1.01 is enough", {10}, {0, 0, 1.01, 10}, 0, {{"c0", {0, 0, 2, 10}}}},
        // [2] alone has ratio 2 on side 2; [2, 2] also 2: the tie joins, so
        // the pair fills a 2 x 2 square rather than a 1-point strip.
        {"a tie joins the row",
         {2, 2, 2, 2},
         {0, 0, 4, 2},
         0,
         {{"c0", {0, 0, 2, 1}}, {"c1", {0, 1, 2, 1}}, {"c2", {2, 0, 2, 1}}, {"c3", {2, 1, 2, 1}}}},
        {"equal sizes keep their given order",
         {5, 9, 5},
         {0, 0, 19, 1.5},
         0,
         {{"c1", {0, 0, 9, 2}}, {"c0", {9, 0, 5, 2}}, {"c2", {14, 0, 5, 2}}}},
        {"a square gives a strip on the left",
         {60, 20, 20},
         {0, 0, 10, 10},
         0,
         {{"c0", {0, 0, 6, 10}}, {"c1", {6, 0, 4, 5}}, {"c2", {6, 5, 4, 5}}}},
        // With a floor of 250 the three smallest are dropped, yet the
        // others keep exactly the places they have under the usual floor.
        {"dropped tiles keep their share",
         {600, 600, 400, 300, 200, 200, 100},
         {0, 0, 60, 40},
         250,
         {{"c0", {0, 0, 30, 20}}, {"c1", {0, 20, 30, 20}}, {"c2", {30, 0, 18, 24}}, {"c3", {47, 0, 13, 24}}}},
        {"a floor of 16 drops a 15-point tile", {15, 85}, {0, 0, 10, 10}, 16, {{"c1", {0, 0, 9, 10}}}},
        {"nothing is placed once the rest is 0.5 thin", {96, 4}, {0, 0, 10, 10}, 0, {{"c0", {0, 0, 10, 10}}}},
    };
    for (const Case& c : cases) {
        // Names the case in each failure, including those reported from inside expectPlacement.
        SCOPED_TRACE(c.what);
        auto f = flatFolder(c.sizes);
        expectPlacement(treemap::squarify(f.root->children(), c.rect, c.minimumArea), c.expected);
    }
}

TEST(TreemapSquarify, worstAspectRatio)
{
    const double inf = std::numeric_limits<double>::infinity();
    // No areas, a zero area or a side of zero gives infinity, so a row with a real ratio compares
    // as better.
    EXPECT_EQ(treemap::worstAspectRatio(std::vector<double>{}, 10), inf);
    EXPECT_EQ(treemap::worstAspectRatio(std::vector<double>{0, 0}, 10), inf);
    EXPECT_EQ(treemap::worstAspectRatio(std::vector<double>{4, 0}, 10), inf);
    EXPECT_EQ(treemap::worstAspectRatio(std::vector<double>{4}, 0), inf);
    // Two areas of 600 along a side of 40 make tiles of 30 x 20, ratio 1.5. One alone makes 15 x
    // 40, ratio 2.67, which is why the worked example puts both in one row.
    EXPECT_DOUBLE_EQ(treemap::worstAspectRatio(std::vector<double>{600, 600}, 40), 1200.0 * 1200 / (1600.0 * 600));
    EXPECT_DOUBLE_EQ(treemap::worstAspectRatio(std::vector<double>{600}, 40), 1600.0 / 600);
}

// One folder child filling the whole rectangle: its tile is the rectangle
// inset by 1.75, so a w x h rectangle gives an inner (w - 3.5) x (h - 3.5).
struct NestedCase {
    const char* what;
    // The size of the canvas, not of the tile: 78 x 58 leaves 74.5 x 54.5 after the inset.
    double width, height;
    // Layout starts at depth 0 and a folder is opened only while its depth is below this, so 0
    // opens none.
    std::int64_t maxDepth;
    bool folderHasChildren;
    std::size_t expectedTiles;
    bool expectedContainer;
};

TEST(TreemapLayout, containerRules)
{
    const std::vector<NestedCase> cases = {
        {"74.5 x 54.5 is the smallest container", 78, 58, 1, true, 2, true},
        {"73.5 wide stays plain", 77, 58, 1, true, 1, false},
        {"53.5 high stays plain", 78, 57, 1, true, 1, false},
        {"maximum depth 0: no container", 400, 300, 0, true, 1, false},
        {"a folder without children is never a container", 400, 300, 1, false, 1, false},
        {"inner 2.5 still gets a tile", 5.5, 40, 1, true, 1, false},
        {"inner 1.5 gets none", 5, 40, 1, true, 0, false},
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TreeBuilder b("/t");
        if (c.folderHasChildren)
            b.file("box/inside.bin", 1000);
        else
            b.folder("box");
        b.finish();
        FileNode* box = b.root()->children()[0];
        if (!c.folderHasChildren)
            box->setSize(1000); // an empty folder still takes space on the map
        std::vector<Tile> tiles;
        treemap::layout(b.root()->children(), {0, 0, c.width, c.height}, 0, c.maxDepth, 3000, tiles);
        ASSERT_EQ(tiles.size(), c.expectedTiles);
        // The case with no tile ends here, as the checks below read the first one.
        if (tiles.empty())
            continue;
        EXPECT_EQ(tiles[0].node, box);
        // The width is rounded out before the inset: 5.5 becomes 6 and leaves 2.5, which still
        // gets a tile, while 5 leaves 1.5 and gets none. The heights in the table are whole
        // already.
        EXPECT_EQ(tiles[0].rect, (Rect{1.75, 1.75, std::ceil(c.width) - 3.5, c.height - 3.5}));
        EXPECT_EQ(tiles[0].isContainer, c.expectedContainer);
        if (c.expectedContainer) {
            // The child sits below the 19-point header, 4 points in from the sides.
            EXPECT_EQ(tiles[1].depth, 1);
            // The content starts at 5.75, is rounded down to 5 and then inset, which gives 6.75.
            // Downwards the same steps take 20.75 to 20 and then 21.75.
            EXPECT_EQ(tiles[1].rect.x, std::floor(1.75 + 4) + 1.75);
            EXPECT_EQ(tiles[1].rect.y, std::floor(1.75 + 19) + 1.75);
        }
    }
}

TEST(TreemapLayout, theCapCutsInPreOrder)
{
    testing::TreeBuilder b("/t");
    for (int i = 0; i < 10; ++i)
        b.file("big/f" + std::to_string(i), 1000 - i);
    b.file("later", 2000);
    b.finish();
    std::vector<Tile> tiles;
    // The folder totals 9955 bytes against 2000, so it comes first. With a cap of 5 its own tile
    // and f0 to f3 use up the room, and "later" gets no tile although it is bigger than any file
    // inside.
    treemap::layout(b.root()->children(), {0, 0, 800, 600}, 0, 1, 5, tiles);
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[0].node->name(), "big");
    EXPECT_TRUE(tiles[0].isContainer);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(tiles[i].depth, 1);
        EXPECT_EQ(tiles[i].node->name(), "f" + std::to_string(i - 1));
    }
    // A rectangle at or below 2 x 2 lays out nothing.
    tiles.clear();
    // layout appends to the list it is given, so the list has to be cleared before it is used
    // again.
    treemap::layout(b.root()->children(), {0, 0, 2, 600}, 0, 1, 3000, tiles);
    EXPECT_TRUE(tiles.empty());
}

// The fast layout against the literal one over many random trees, canvas
// sizes, depths and caps: the same tiles in the same order, bit for bit.
TEST(TreemapLayout, fastLayoutEqualsTheLiteralOneOnRandomTrees)
{
    std::mt19937_64 random(20261216);
    // These two counters guard the test itself: if the random input stopped producing containers
    // or capped layouts, the comparison would pass without covering them.
    int containersSeen = 0;
    int cappedSeen = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fourth round allows very wide folders of up to 400 children.
        const int maxChildren = round % 4 == 0 ? 400 : 40;
        auto tree = testing::randomTree(random, maxChildren, 3);
        const double width = 5 + static_cast<double>(random() % 20000) / 10;
        const double height = 5 + static_cast<double>(random() % 14000) / 10;
        // Gives -1 to 2, so rounds in which no folder may open are covered as well.
        const std::int64_t maxDepth = static_cast<std::int64_t>(random() % 4) - 1;
        // About a third of the rounds use a cap of 1 to 60, low enough to cut the layout short.
        const std::size_t cap = random() % 3 == 0 ? 1 + random() % 60 : 3000;
        std::vector<Tile> fast;
        std::vector<Tile> literal;
        treemap::layout(tree->root()->children(), {0, 0, width, height}, 0, maxDepth, cap, fast);
        testing::literal::layout(tree->root()->children(), {0, 0, width, height}, 0, maxDepth, cap, literal);
        ASSERT_EQ(fast, literal);
        for (const Tile& t : fast) {
            containersSeen += t.isContainer;
            // Whole-point edges before the 1.75 inset.
            EXPECT_EQ(t.rect.x - std::floor(t.rect.x), 0.75);
            // Each side loses 1.75, so a whole width loses 3.5 and ends in .5. Both fractions are
            // exact in binary, so equality is a fair test.
            EXPECT_EQ(t.rect.width - std::floor(t.rect.width), 0.5);
        }
        cappedSeen += fast.size() == cap;
    }
    EXPECT_GT(containersSeen, 50);
    EXPECT_GT(cappedSeen, 10);
}

// Children in any order (unsorted, with empty ones between) are sorted
// stably before placing, just as the literal placement does.
TEST(TreemapSquarify, unsortedChildrenMatchTheLiteralPlacement)
{
    std::mt19937_64 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::int64_t> sizes(1 + random() % 300);
        for (auto& s : sizes)
            s = random() % 4 == 0 ? 0 : static_cast<std::int64_t>(random() % (round % 2 ? 5 : 1'000'000));
        // About a quarter of the files are empty. Odd rounds draw from 0 to 4 and so are full of
        // ties, which shows up any sort that is not stable; even rounds spread up to 999,999.
        auto f = flatFolder(sizes);
        // Sides run from 1 to 900.9, so the limit at which nothing is placed can come up too.
        const Rect rect{0, 0, 1 + static_cast<double>(random() % 9000) / 10,
                        1 + static_cast<double>(random() % 9000) / 10};
        const double floor = round % 3 == 0 ? 0 : 16;
        ASSERT_EQ(treemap::squarify(f.root->children(), rect, floor),
                  testing::literal::squarify(f.root->children(), rect, floor))
            << "round " << round;
    }
}

} // namespace
} // namespace corvalinth::screens::understand::map

namespace corvalinth::screens::understand::map {
namespace {

// Wide folders with long tails of tiny children, where the fast layout
// stops early once nothing more can be drawn: still the literal result.
TEST(TreemapSquarify, longTailsMatchTheLiteralPlacement)
{
    std::mt19937_64 random(3);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::int64_t> sizes(20000);
        // Sizes fall with about the square of the position: in round 0 from 4 billion to about 10
        // bytes. The added 0 to 2 bytes disturb the order in the tail, so the list is sorted again
        // below.
        for (std::size_t i = 0; i < sizes.size(); ++i)
            sizes[i] = static_cast<std::int64_t>(4'000'000'000.0 / static_cast<double>((i + 1) * (i + 1 + round)))
                       + static_cast<std::int64_t>(random() % 3);
        std::sort(sizes.rbegin(), sizes.rend());
        auto f = testing::flatFolder(sizes);
        const treemap::Rect rect{0, 0, 600.0 + round * 97, 400.0 + round * 31};
        const auto fast = treemap::squarify(f.root->children(), rect, 16);
        // Makes sure that enough is drawn for the comparison to mean something. On 600 x 400 a
        // floor of 16 points is about 440,000 bytes, so only about the first 95 of the 20,000
        // files are large enough.
        EXPECT_GT(fast.size(), 20u);
        ASSERT_EQ(fast, testing::literal::squarify(f.root->children(), rect, 16)) << "round " << round;
    }
}

} // namespace
} // namespace corvalinth::screens::understand::map
