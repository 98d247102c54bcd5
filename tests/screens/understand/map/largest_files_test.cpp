/*
 * Builds small and random folder trees and checks which files the bounded walk picks, in what
 * order, and where it stops. The hand-written tables fix the tie rule and the limit, and the
 * random test compares the same walk with a plain sort of the complete file list. Sizes are often
 * equal on purpose, since the order of ties depends on the walk order alone. Results are node
 * pointers into the tree, so the tests keep the tree's shared pointer alive until the comparison
 * is done.
 */
#include "screens/understand/map/largest_files.h"
#include "tests/support/tree_builder.h"

#include "storage/tree/file_tree.h"

#include <gtest/gtest.h>

#include <random>

namespace corvalinth::screens::understand::map {
namespace {

std::vector<std::string> names(const std::vector<const FileNode*>& nodes)
{
    std::vector<std::string> out;
    for (const FileNode* n : nodes)
        out.emplace_back(n->name());
    return out;
}

std::vector<std::string> names(const std::vector<SearchHit>& hits)
{
    std::vector<std::string> out;
    for (const SearchHit& h : hits)
        out.push_back(h.name);
    return out;
}

// Builds a tree without sorting, so the walk order is the insertion order.
std::shared_ptr<FileTree> unsortedTree(testing::TreeBuilder& b)
{
    auto tree = b.finish(false);
    return tree;
}

TEST(LargestFiles, bufferTrimsAndThreshold)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::int64_t>> files; // in walk order, all at the root
        std::size_t limit;
        std::vector<std::string> expected;
    };
    // With limit 2, the files 5, 1, 1, 4, 9 leave 9 and 5, so 5 becomes the size to beat. A later
    // 5 is turned away because the earlier one wins ties, while a 6 pushes that 5 out and gives e,
    // six.
    const std::vector<Case> cases = {
        {"fewer files than the limit, zero bytes included", {{"a", 5}, {"b", 0}, {"c", 9}}, 10, {"c", "a", "b"}},
        {"limit 0", {{"a", 5}}, 0, {}},
        {"trim keeps 9 and 5", {{"a", 5}, {"b", 1}, {"c", 1}, {"d", 4}, {"e", 9}}, 2, {"e", "a"}},
        {"after the trim a file as big as the threshold is skipped",
         {{"a", 5}, {"b", 1}, {"c", 1}, {"d", 4}, {"e", 9}, {"late5", 5}, {"f", 1}, {"g", 1}, {"h", 1}},
         2,
         {"e", "a"}},
        {"one bigger than the threshold gets in",
         {{"a", 5}, {"b", 1}, {"c", 1}, {"d", 4}, {"e", 9}, {"six", 6}},
         2,
         {"e", "six"}},
        {"the earlier of equal sizes survives", {{"x", 3}, {"y", 3}, {"z", 3}, {"w", 3}, {"v", 3}}, 2, {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TreeBuilder b("/home/u");
        for (const auto& [name, size] : c.files)
            b.file(name, size);
        // The tree stays in a local because the returned nodes belong to it, and the names are
        // read from them in the next statement.
        auto tree = unsortedTree(b);
        EXPECT_EQ(names(biggestFilesBelow(*tree->root(), c.limit)), c.expected);
    }
}

TEST(LargestFiles, walksTheLastPushedFolderFirstAndListsFilesOnly)
{
    // The three files are all 7 bytes, so size cannot order them and the result shows the walk
    // order itself.
    testing::TreeBuilder b("/home/u");
    b.file("A/a.bin", 7);
    b.file("B/b.bin", 7);
    b.file("top.bin", 7);
    b.folder("Empty");
    auto tree = unsortedTree(b);
    // Files of the root come first; then B (pushed last) before A.
    EXPECT_EQ(names(biggestFilesBelow(*tree->root(), 10)), (std::vector<std::string>{"top.bin", "b.bin", "a.bin"}));
    const auto hits = largestFiles(*tree->root(), 2);
    // Stops the test here on a wrong count, because hits[1] is indexed below.
    ASSERT_EQ(hits.size(), 2u);
    for (const SearchHit& h : hits) {
        EXPECT_FALSE(h.isDirectory);
        EXPECT_EQ(h.relevance, 0);
        EXPECT_EQ(h.containedMatches, 0);
        EXPECT_EQ(h.containedBytes, 0);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(h.path.rfind("/home/u/", 0), 0u) << h.path;
    }
    EXPECT_EQ(names(hits), (std::vector<std::string>{"top.bin", "b.bin"}));
    EXPECT_EQ(hits[1].path, "/home/u/B/b.bin");

    // A tree with folders but no files gives an empty list, so a folder never fills a free place.
    testing::TreeBuilder emptyOnly("/e");
    emptyOnly.folder("x/y");
    auto emptyTree = emptyOnly.finish();
    EXPECT_TRUE(largestFiles(*emptyTree->root(), 60).empty());
}

// Against a full sort of every file, as the list is defined: the bounded
// walk gives the same files in the same order on random trees.
TEST(LargestFiles, boundedWalkEqualsAFullStableSort)
{
    // The fixed seed repeats the same number sequence on each run, so a failing round can be
    // reproduced from the round and limit in the message.
    std::mt19937_64 random(99);
    for (int round = 0; round < 40; ++round) {
        testing::TreeBuilder b("/r");
        const int files = 50 + static_cast<int>(random() % 3000);
        // The index keeps file names unique. Odd rounds draw sizes from 0 to 19, which forces many
        // ties among the 50 to 3049 files, while even rounds draw from 0 to 99999.
        for (int i = 0; i < files; ++i)
            b.file("d" + std::to_string(random() % 30) + "/s" + std::to_string(random() % 4) + "/f" + std::to_string(i),
                   static_cast<std::int64_t>(random() % (round % 2 ? 20 : 100000)));
        auto tree = b.finish();
        std::vector<const FileNode*> all;
        // The reference walk must visit folders in the same order as the code under test: the last
        // folder pushed is opened first. Any other order would give ties a different sequence and
        // fail the comparison below.
        std::vector<const FileNode*> stack{tree->root()};
        while (!stack.empty()) {
            const FileNode* n = stack.back();
            stack.pop_back();
            for (const FileNode* c : n->children())
                (c->isDirectory() ? stack : all).push_back(c);
        }
        // Stability matters here: files of equal size keep their walk order, which is the tie rule
        // the bounded walk has to reproduce.
        std::stable_sort(all.begin(), all.end(), [](auto* a, auto* x) { return a->size() > x->size(); });
        // A round can have as few as 50 files, so limits 60 and 200 may exceed the list and are
        // cut to its length.
        for (std::size_t limit : {1u, 7u, 60u, 200u}) {
            std::vector<const FileNode*> expected(all.begin(), all.begin() + std::min(limit, all.size()));
            ASSERT_EQ(biggestFilesBelow(*tree->root(), limit), expected) << "round " << round << " limit " << limit;
        }
    }
}

TEST(MapListRows, lensesAndTheRowLimit)
{
    testing::TreeBuilder b("/home/u");
    // Together with the two files under work there are 252 files, more than the 200 rows allowed.
    // Sizes run from 1000 to 1249, so t249 comes right after the 5000-byte report.
    for (int i = 0; i < 250; ++i)
        b.file("music/t" + std::to_string(i) + ".mp3", 1000 + i);
    b.file("work/report.pdf", 5000);
    b.file("work/node_modules/pkg/index.js", 100);
    auto tree = b.finish();
    const FileNode* root = tree->root();

    auto rows = mapListRows(root, {});
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[0]->name(), "report.pdf");
    EXPECT_EQ(rows[1]->name(), "t249.mp3");

    // At 100 bytes index.js is the smallest file and falls outside the unfiltered 200 rows.
    // Finding it here shows that the lens is applied before the row limit.
    rows = mapListRows(root, {MapFilter::nodeModules});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->name(), "index.js");

    EXPECT_TRUE(mapListRows(root, {MapFilter::diskImages}).empty());
    EXPECT_TRUE(mapListRows(nullptr, {}).empty());
}

} // namespace
} // namespace corvalinth::screens::understand::map
