/*
 * Checks what finalising a scanned tree works out: sizes and file counts summed up from the
 * leaves, the dominant kind of each folder, added-up arrivals, and children ordered by size. Trees
 * are built unfinalised with finish(false) where the test calls finalizeTree itself. The last test
 * finalises two identical trees, one on a single thread and one on several, and compares them
 * through a text listing of every node.
 */
#include "storage/tree/tree_finalize.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <string>
#include <vector>

using namespace corvalinth;
using corvalinth::testing::TreeBuilder;

TEST(TreeFinalize, SizesCountsAndDominantKinds)
{
    TreeBuilder b("/r");
    b.file("media/v.mp4", 3'000'000);
    b.file("media/i.png", 2'000'000);
    b.file("media/a.mp3", 2'000'000);
    // Image and audio have 2,000,000 bytes each here, and the table expects the tie to settle on
    // image.
    b.file("tie/i.png", 2'000'000);
    b.file("tie/a.mp3", 2'000'000);
    // The kind has to pass up through two levels: "outer" holds no file directly but still reads
    // as code.
    b.file("outer/inner/x.c", 5'000'000);
    b.folder("empty");
    // An empty file adds one to the count but no bytes, so its folder keeps `directory` as the
    // dominant kind despite the .mp4 inside.
    b.file("zeros/e.mp4", 0);
    FileNode* other = b.folder("mounted");
    other->setProblem(ScanProblem::otherVolume());
    b.file("withmount/x", 0);
    b.finish(false);
    // "withmount" holds only a folder on another volume
    finalizeTree(b.root());

    struct Case {
        const char* path;
        std::int64_t size;
        std::int32_t count;
        FileKind dominant;
    };
    const Case cases[] = {
        {"/r/media", 7'000'000, 3, FileKind::video}, {"/r/tie", 4'000'000, 2, FileKind::image},
        {"/r/outer", 5'000'000, 1, FileKind::code},  {"/r/empty", 0, 0, FileKind::directory},
        {"/r/zeros", 0, 1, FileKind::directory},     {"/r/mounted", 0, 0, FileKind::directory},
    };
    for (const auto& c : cases) {
        const FileNode* n = b.root()->find(c.path);
        ASSERT_NE(n, nullptr) << c.path;
        EXPECT_EQ(n->size(), c.size) << c.path;
        EXPECT_EQ(n->storedFileCount(), c.count) << c.path;
        EXPECT_EQ(n->dominantKind(), c.dominant) << c.path;
    }
    // 7,000,000 for media, 4,000,000 for tie and 5,000,000 for outer; the zero-byte files add
    // nothing here but do bring the count to 3 + 2 + 1 + 1 + 1 = 8.
    EXPECT_EQ(b.root()->size(), 16'000'000);
    EXPECT_EQ(b.root()->storedFileCount(), 8);
}

TEST(TreeFinalize, SumsArrivalsAndSortsStably)
{
    TreeBuilder b("/r");
    FileNode* sub = b.folder("sub");
    b.file("a", 5);
    b.file("b", 9);
    b.file("c", 5);
    b.file("sub/x", 1);
    Arrivals own;
    own.weekCount = 2;
    own.monthCount = 2;
    Arrivals below;
    below.weekCount = 3;
    below.monthCount = 3;
    // Arrivals are set per folder before finalising, which adds those of the subfolder to the
    // root's own: 2 + 3 = 5.
    b.root()->setArrivals(own);
    sub->setArrivals(below);
    b.finish();
    EXPECT_EQ(b.root()->arrivals().weekCount, 5);
    EXPECT_EQ(b.root()->arrivals().monthCount, 5);
    auto kids = b.root()->children();
    ASSERT_EQ(kids.size(), 4u);
    // "sub" was listed first but totals only 1, so it goes last; "a" and "c" tie at 5 and keep
    // their listing order.
    EXPECT_EQ(kids[0]->name(), "b");
    EXPECT_EQ(kids[1]->name(), "a");
    EXPECT_EQ(kids[2]->name(), "c");
    EXPECT_EQ(kids[3]->name(), "sub");
}

TEST(TreeFinalize, ClampsFileCountsToThirtyTwoBits)
{
    const std::int64_t max = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(clampFileCount(max), max);
    // One more than the maximum would turn negative if simply cut to 32 bits, so the count stops
    // at the limit instead.
    EXPECT_EQ(clampFileCount(max + 1), max);
    EXPECT_EQ(clampFileCount(2 * max), max);
    EXPECT_EQ(clampFileCount(7), 7);
}

namespace {
// Every node of a finalised tree as (depth, path, size, count, kind, parent
// path), in child order: what a finalisation decides.
std::vector<std::string> describe(const FileNode* root)
{
    std::vector<std::string> lines;
    // An explicit stack takes the place of recursion; each entry carries its depth because the
    // node is visited long after its parent was popped.
    std::vector<std::pair<const FileNode*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        // Nodes are written out by path and values, not by address, so listings of two separate
        // trees can be compared directly.
        lines.push_back(std::to_string(depth) + " " + node->path() + " " + std::to_string(node->size()) + " "
                        + std::to_string(node->storedFileCount()) + " "
                        + std::to_string(static_cast<int>(node->isDirectory() ? node->dominantKind() : node->kind()))
                        + " " + (node->parent() ? node->parent()->path() : std::string("-")));
        const auto children = node->children();
        // The stack hands back the last entry first, so pushing the children in reverse lists them
        // in their real order. A difference in sorting then shows up in the text.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, depth + 1});
    }
    return lines;
}

// Makes 7 × 9 × 12 = 756 nested files and one loose one. Sizes come from a fixed formula, so two
// calls build equal trees; for top 0, mid 0 and f 7 it gives 55,433 % 50,000 = 5,433. The number
// before each name keeps repeated endings apart, as in "0a.mp4" and "5a.mp4".
void buildWide(TreeBuilder& b)
{
    const char* names[] = {"a.mp4", "b.png", "c.mp3", "d.c", "e.zip"};
    for (int top = 0; top < 7; ++top)
        for (int mid = 0; mid < 9; ++mid)
            for (int f = 0; f < 12; ++f)
                b.file("t" + std::to_string(top) + "/m" + std::to_string(mid) + "/" + std::to_string(f) + names[f % 5],
                       (f * 7919 + mid * 104729 + top * 13) % 50'000);
    b.file("loose.bin", 77);
}
} // namespace

// Finalising on several threads (separate subtrees at once) decides exactly
// what finalising on one does, and reports every moved node once.
TEST(TreeFinalize, SeveralThreadsGiveTheSameTreeAsOne)
{
    for (int threads : {2, 3, 8, 64}) {
        TreeBuilder one("/r"), many("/r");
        buildWide(one);
        buildWide(many);
        one.finish(false);
        many.finish(false);
        std::vector<std::pair<const FileNode*, FileNode*>> movedOne, movedMany;
        finalizeTree(
            one.root(),
            [](void* c, const FileNode* from, FileNode* to) {
                static_cast<std::vector<std::pair<const FileNode*, FileNode*>>*>(c)->emplace_back(from, to);
            },
            &movedOne);
        // With several threads the callback can run at the same time in more than one of them, and
        // a vector must not be appended to concurrently. The single-threaded call above needs no
        // lock.
        std::mutex lock;
        // The callback receives one context pointer, so the lock and the list are passed together.
        struct Context {
            std::mutex* lock;
            std::vector<std::pair<const FileNode*, FileNode*>>* moves;
        } context{&lock, &movedMany};
        finalizeTree(
            many.root(),
            [](void* c, const FileNode* from, FileNode* to) {
                auto* ctx = static_cast<Context*>(c);
                std::lock_guard guard(*ctx->lock);
                ctx->moves->emplace_back(from, to);
            },
            &context, threads);
        EXPECT_EQ(describe(many.root()), describe(one.root())) << threads << " threads";
        // Only the number of moves is compared, since the two trees have different node addresses
        // and threads may report in any order.
        EXPECT_EQ(movedMany.size(), movedOne.size()) << threads << " threads";
        EXPECT_EQ(many.root()->size(), one.root()->size());
    }
}
