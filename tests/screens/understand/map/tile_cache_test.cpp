#include "screens/understand/map/tile_cache.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::map {
namespace {

std::shared_ptr<FileTree> sampleTree(const std::string& rootPath = "/cache")
{
    testing::TreeBuilder b(rootPath);
    b.file("docs/a.pdf", 4000);
    b.file("docs/b.pdf", 3000);
    b.file("movie.mp4", 9000);
    b.file("notes.txt", 1000);
    return b.finish();
}

TEST(TreemapCache, laysOutOnlyWhenTheKeyChanges)
{
    auto tree = sampleTree();
    const FileNode* root = tree->root();
    const FileNode* docs = root->children()[1];
    ASSERT_EQ(docs->name(), "docs");
    TreemapCache cache;

    struct Step {
        const char* what;
        const FileNode* folder;
        double width, height;
        std::int64_t depth;
        std::uint64_t layoutsAfter;
        bool emptyResult;
    };
    const std::vector<Step> steps = {
        {"first call lays out", root, 800, 600, 2, 1, false},
        {"same key reuses", root, 800, 600, 2, 1, false},
        {"another folder", docs, 800, 600, 2, 2, false},
        {"back to the root", root, 800, 600, 2, 3, false},
        {"half a point wider", root, 800.5, 600, 2, 4, false},
        {"depth 3", root, 800.5, 600, 3, 5, false},
        {"depth 2 again", root, 800.5, 600, 2, 6, false},
        {"a 4-point canvas keeps the last layout", root, 4, 600, 2, 6, true},
        {"the last key still hits", root, 800.5, 600, 2, 6, false},
        {"4.5 x 4.5 lays out (too small for any tile)", root, 4.5, 4.5, 2, 7, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto& tiles = cache.tiles(tree, s.folder, s.width, s.height, s.depth);
        EXPECT_EQ(cache.layoutCount(), s.layoutsAfter);
        EXPECT_EQ(tiles.empty(), s.emptyResult);
        if (!s.emptyResult) {
            EXPECT_EQ(&tiles, &cache.current());
        }
    }
    EXPECT_EQ(cache.cachedNode(), root);
    EXPECT_EQ(cache.cachedWidth(), 4.5);
    EXPECT_EQ(cache.cachedDepth(), 2);
}

TEST(TreemapCache, depthDecidesNesting)
{
    auto tree = sampleTree();
    TreemapCache cache;
    const auto depth1 = cache.tiles(tree, tree->root(), 800, 600, 1);
    EXPECT_EQ(depth1.size(), 3u);
    const auto depth2 = cache.tiles(tree, tree->root(), 800, 600, 2);
    EXPECT_EQ(depth2.size(), 5u); // docs became a container of its two files
}

// A new tree is another key even when its folder sits at the very address
// of a folder of a freed tree; and a freed tree's tiles are never handed out.
TEST(TreemapCache, aNewTreeMissesEvenAtAReusedAddress)
{
    TreemapCache cache;
    const FileNode* oldRoot = nullptr;
    {
        auto first = sampleTree();
        oldRoot = first->root();
        EXPECT_EQ(cache.tiles(first, first->root(), 800, 600, 2).size(), 5u);
        EXPECT_NE(cache.hitTest(10, 10), nullptr);
    }
    EXPECT_TRUE(cache.current().empty());
    EXPECT_EQ(cache.hitTest(10, 10), nullptr);

    // Build trees until one reuses the freed root's address (the allocator
    // usually hands the same block back at once), but at most a few times.
    std::shared_ptr<FileTree> second;
    for (int i = 0; i < 8; ++i) {
        second = sampleTree("/cache2");
        if (second->root() == oldRoot)
            break;
    }
    const auto& tiles = cache.tiles(second, second->root(), 800, 600, 2);
    EXPECT_EQ(cache.layoutCount(), 2u);
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles[0].node->parent(), second->root());
}

TEST(TreemapCache, emptyFolderIsCachedLikeAnyOther)
{
    testing::TreeBuilder b("/e");
    b.folder("nothing");
    b.file("zero.bin", 0);
    auto tree = b.finish();
    TreemapCache cache;
    EXPECT_TRUE(cache.tiles(tree, tree->root(), 300, 200, 2).empty());
    EXPECT_TRUE(cache.tiles(tree, tree->root(), 300, 200, 2).empty());
    EXPECT_EQ(cache.layoutCount(), 1u);
}

TEST(TreemapCache, hitTestFindsTheInnermostTileWithHalfOpenEdges)
{
    auto tree = sampleTree();
    TreemapCache cache;
    const auto& tiles = cache.tiles(tree, tree->root(), 800, 600, 2);
    ASSERT_EQ(tiles.size(), 5u);
    const treemap::Tile& docs = tiles[1];
    ASSERT_TRUE(docs.isContainer);
    const treemap::Tile& inside = tiles[2];
    // A point in the header strip hits the container, one inside a child the child.
    EXPECT_EQ(cache.hitTest(docs.rect.x + 5, docs.rect.y + 5)->node, docs.node);
    EXPECT_EQ(cache.hitTest(inside.rect.x, inside.rect.y)->node, inside.node);
    EXPECT_EQ(cache.hitTest(inside.rect.maxX() - 0.01, inside.rect.y + 1)->node, inside.node);
    // The right edge is outside the tile: in the gap it is the container again.
    EXPECT_EQ(cache.hitTest(inside.rect.maxX(), inside.rect.y + 1)->node, docs.node);
    // The gap between top-level tiles hits nothing.
    EXPECT_EQ(cache.hitTest(0.5, 0.5), nullptr);
}

} // namespace
} // namespace corvalinth::screens::understand::map
