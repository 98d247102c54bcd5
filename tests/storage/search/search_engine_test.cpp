#include "storage/search/search_engine.h"

#include "tests/support/query_builder.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

using namespace corvalinth;
using corvalinth::testing::TreeBuilder;

namespace {

using Q = corvalinth::testing::QueryBuilder;

SearchOutcome search(const SearchQuery& query, const FileNode* node, int limit = 500)
{
    CancelFlag flag;
    return SearchEngine::search(query, node, limit, flag);
}

// "name:relevance" of each hit, in order.
std::vector<std::string> ranked(const SearchOutcome& outcome)
{
    std::vector<std::string> out;
    for (const auto& hit : outcome.hits)
        out.push_back(hit.name + ":" + std::to_string(hit.relevance));
    return out;
}

} // namespace

TEST(SearchEngine, EmptyQueryAndFiltersOnly)
{
    TreeBuilder b("/home/u");
    b.file("a.mp4", 5'000);
    b.file("docs/b.pdf", 3'000);
    b.file("docs/c.txt", 100);
    b.finish();

    EXPECT_TRUE(search(Q().text("   "), b.root()).hits.empty());
    EXPECT_EQ(search(Q().text("   "), b.root()).totalMatches, 0);

    // Blank text with only a minimum size lists every node that passes, by size.
    SearchOutcome outcome = search(Q().text(" \t").min(1'000), b.root());
    EXPECT_EQ(ranked(outcome), (std::vector<std::string>{"a.mp4:0", "docs:0", "b.pdf:0"}));
    EXPECT_EQ(outcome.totalMatches, 3);
    EXPECT_EQ(outcome.totalBytes, 5'000 + 3'100); // b.pdf lies inside the listed docs
    EXPECT_EQ(outcome.hits[1].path, "/home/u/docs");
    EXPECT_TRUE(outcome.hits[1].isDirectory);
    EXPECT_EQ(outcome.hits[1].kind, FileKind::document); // a folder's dominant kind
}

TEST(SearchEngine, TextRulesAndRelevance)
{
    TreeBuilder b("/r");
    b.file("photo", 10);
    b.file("Photos.zip", 20);
    b.file("my photo.jpg", 30);
    b.file("photo-x/a.jpg", 40); // "photo" only in the folder name above
    b.file("x/photo big.png", 50);
    b.file("x/big.photo.png", 60);
    b.folder(".git");
    b.file("pack.GIT", 5);
    b.file("notes.git.txt", 5);
    b.file("Report-2024.PDF", 70);
    b.file("report.doc", 70);
    b.file("ext:/a", 1);
    b.file("x.a.b", 1);
    b.finish();

    struct Case {
        const char* text;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"photo",
         {"photo:1000", "Photos.zip:800", "photo-x:800", "my photo.jpg:600", "big.photo.png:600", "photo big.png:800"}},
        // ".git" is an extension filter: folders never match, files by extension only
        {".git", {"pack.GIT:400"}},
        {"report ext:pdf", {"Report-2024.PDF:400"}},
        {"REPORT .pdf", {"Report-2024.PDF:400"}},
        // "ext:" alone and a dotted token with a second dot are ordinary terms
        {"ext:", {"ext::1000"}},
        {".a.b", {"x.a.b:600"}},
        {"big photo", {"big.photo.png:400", "photo big.png:400"}},
        {"x/photo", {"photo big.png:200"}}, // a term across the folder and the name
        {"x/photo-x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SearchOutcome outcome = search(Q().text(c.text), b.root());
        auto got = ranked(outcome);
        auto want = c.hits;
        // Order is checked separately below; here only membership.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }

    // Relevance first, then size: "photo-x" (800, 40 bytes) ranks above
    // "Photos.zip" (800, 20) but below nothing of higher relevance.
    SearchOutcome outcome = search(Q().text("photo"), b.root());
    EXPECT_EQ(ranked(outcome), (std::vector<std::string>{"photo:1000", "photo big.png:800", "photo-x:800",
                                                         "Photos.zip:800", "big.photo.png:600", "my photo.jpg:600"}));
    // a.jpg matched only through its folder's name: weak, folded into photo-x
    EXPECT_EQ(outcome.hits[2].containedMatches, 1);
    EXPECT_EQ(outcome.hits[2].containedBytes, 40);
    EXPECT_EQ(outcome.totalMatches, 6);
}

TEST(SearchEngine, FoldingAndTotals)
{
    TreeBuilder b("/r");
    b.file("alpha beta/beta.txt", 100);          // 200: "alpha" only in the path -> folded
    b.file("alpha beta/sub beta/beta2.bin", 30); // folded folder and folded file inside it
    b.file("alpha beta/alpha beta 2.txt", 7);    // a name match inside a match: listed
    b.file("zeta/alpha/beta.md", 9);             // 200 with no enclosing hit: listed
    b.finish();

    SearchOutcome outcome = search(Q().text("alpha beta"), b.root());
    ASSERT_EQ(ranked(outcome), (std::vector<std::string>{"alpha beta:1000", "alpha beta 2.txt:800", "beta.md:200"}));
    const SearchHit& folder = outcome.hits[0];
    EXPECT_EQ(folder.containedMatches, 3); // beta.txt, "sub beta", beta2.bin
    EXPECT_EQ(folder.containedBytes, 100 + 30 + 30);
    // The listed file inside the folder counts as a match but its bytes are
    // already in the folder's.
    EXPECT_EQ(outcome.totalMatches, 3);
    EXPECT_EQ(outcome.totalBytes, 137 + 9);

    // With limit 0 no hit is kept but the totals are still counted.
    SearchOutcome none = search(Q().text("alpha beta"), b.root(), 0);
    EXPECT_TRUE(none.hits.empty());
    EXPECT_EQ(none.totalMatches, 3);
    EXPECT_EQ(none.totalBytes, 146);

    // The searched node itself is never a hit, and its name is not in the match path.
    const FileNode* inner = b.root()->find("/r/alpha beta");
    SearchOutcome below = search(Q().text("alpha beta"), inner);
    EXPECT_EQ(ranked(below), (std::vector<std::string>{"alpha beta 2.txt:800"}));
}

TEST(SearchEngine, FullListKeepsTheFirstOfEqualHits)
{
    TreeBuilder b("/r");
    b.file("a1", 100);
    b.file("a2", 100);
    b.file("a3", 101);
    b.finish();
    SearchOutcome outcome = search(Q().text("a"), b.root(), 2);
    EXPECT_EQ(ranked(outcome), (std::vector<std::string>{"a3:800", "a1:800"}));
    EXPECT_EQ(outcome.totalMatches, 3);

    struct Step {
        int relevance;
        std::int64_t size;
        const char* name;
    };
    TopHits top(2);
    for (Step s : {Step{400, 10, "x"}, Step{400, 10, "y"}, Step{400, 10, "z"}, Step{600, 1, "w"}, Step{400, 11, "v"}})
        top.insert(SearchHit{s.name, s.name, s.size, false, FileKind::other, s.relevance, 0, 0});
    std::vector<std::string> names;
    for (const auto& h : top.hits())
        names.push_back(h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"w", "v"}));

    // The home folder search orders by size alone; equal sizes keep their order.
    std::vector<SearchHit> bySize;
    for (auto [name, size] : {std::pair{"p", 5}, std::pair{"q", 9}, std::pair{"r", 5}, std::pair{"s", 9}})
        bySize.push_back(SearchHit{name, name, size, false, FileKind::other, 0, 0, 0});
    SearchHit::sizeDescending(bySize);
    std::vector<std::string> order;
    for (const auto& h : bySize)
        order.push_back(h.name);
    EXPECT_EQ(order, (std::vector<std::string>{"q", "s", "p", "r"}));

    TopHits zero(0);
    zero.insert(SearchHit{"p", "p", 1, false, FileKind::other, 1000, 0, 0});
    EXPECT_TRUE(zero.hits().empty());
}

TEST(SearchEngine, KindsFilterAndFolders)
{
    TreeBuilder b("/r");
    b.file("movies/a.mp4", 1'000);
    b.file("movies/b.mkv", 500);
    b.file("movies/c.txt", 10);
    b.file("clip.MOV", 300);
    b.folder("empty");
    b.finish();

    // Without "folders only" no folder passes a kinds filter.
    SearchOutcome files = search(Q().kinds({FileKind::video}), b.root());
    EXPECT_EQ(ranked(files), (std::vector<std::string>{"a.mp4:0", "b.mkv:0", "clip.MOV:0"}));
    // With it, folders match by their dominant kind and files never.
    SearchOutcome folders = search(Q().kinds({FileKind::video}).folders(), b.root());
    EXPECT_EQ(ranked(folders), (std::vector<std::string>{"movies:0"}));
    SearchOutcome directories = search(Q().kinds({FileKind::directory}).folders(), b.root());
    EXPECT_EQ(ranked(directories), (std::vector<std::string>{"empty:0"}));
    // Folders only, with text.
    SearchOutcome named = search(Q().text("mov").folders(), b.root());
    EXPECT_EQ(ranked(named), (std::vector<std::string>{"movies:800"}));
}

TEST(SearchEngine, CancelledSearchReturnsNothing)
{
    TreeBuilder b("/r");
    for (int i = 0; i < 40'000; ++i)
        b.file("f/" + std::to_string(i), i);
    b.finish();
    CancelFlag flag;
    flag.cancel();
    SearchOutcome outcome = SearchEngine::search(Q().text("1"), b.root(), 500, flag);
    EXPECT_TRUE(outcome.hits.empty());
    EXPECT_EQ(outcome.totalMatches, 0);
    EXPECT_EQ(outcome.totalBytes, 0);
}

class SearchAge : public corvalinth::testing::TempHomeTest {};

TEST_F(SearchAge, AgeFilterAsksTheFileSystem)
{
    namespace fs = std::filesystem;
    const fs::path root = home() / "data";
    auto make = [&](const std::string& rel, int daysOld) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << "x";
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - daysOld * 86'400L - 60;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, (root / rel).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    make("old/report-old.txt", 40);
    make("old/report-new.txt", 2);
    make("report-ancient.txt", 400);
    TreeBuilder b(root.string());
    b.file("old/report-old.txt", 4'096);
    b.file("old/report-new.txt", 4'096);
    b.file("report-ancient.txt", 4'096);
    b.file("report-gone.txt", 8'192); // in the tree, no longer on disk: not a match
    b.finish();
    // The folder itself was just made, so it is new.
    SearchOutcome outcome = search(Q().text("report").older(30), b.root());
    EXPECT_EQ(ranked(outcome), (std::vector<std::string>{"report-ancient.txt:800", "report-old.txt:800"}));
    EXPECT_EQ(search(Q().older(100), b.root()).totalMatches, 1);
    EXPECT_EQ(search(Q().older(1), b.root()).totalMatches, 3);
}
