/*
 * Checks how a scanned tree becomes a stored snapshot and how a later tree is compared with it.
 * The pure rules come first: how a root maps to a file name, which folders are large enough to
 * record, which growth rows are reported, and when two scans can be compared at all. The last two
 * tests go through the disk: a snapshot is saved, read back by its root path, and in the final
 * test fed into the growth computation together with a second scan. The save must come before the
 * second scan there, because growth is measured against what was stored.
 */
#include "storage/history/growth.h"
#include "storage/history/snapshot.h"

#include "platform/xdg_paths.h"
#include "storage/history/atomic_write.h"
#include "storage/scan/scanner.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

// The tests that save snapshots and read them back use this fixture; the ones on pure rules are
// plain tests.
class SnapshotTest : public TempHomeTest {};

// Computes the expected hash part of a name independently of the code under test: the first 8
// digest bytes as 16 lowercase hex digits. The buffer has a 17th byte for the terminator that the
// last snprintf writes.
std::string sha256Prefix(const std::string& text)
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), d, &n, EVP_sha256(), nullptr);
    char hex[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    return hex;
}

// Sets just the root and the recorded sizes. The root must match the "/r" that the growth test
// gives its tree builder, since the entries are keyed by full path.
Snapshot previousWith(std::map<std::string, std::int64_t> entries)
{
    Snapshot s;
    s.rootPath = "/r";
    s.entries = std::move(entries);
    return s;
}

// Keeps the order of the rows, so comparing the result with a list checks the ranking as well as
// the selection.
std::vector<std::string> paths(const std::vector<GrowthEntry>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.path);
    return out;
}

} // namespace

TEST(SnapshotName, FollowsTheStandardisedRoot)
{
    EXPECT_EQ(Snapshot::fileName("/"), "root-" + sha256Prefix("/") + ".json");
    EXPECT_EQ(Snapshot::fileName("/home/me/"), Snapshot::fileName("/home/me"));
    EXPECT_EQ(Snapshot::fileName("/home/./me//x/.."), Snapshot::fileName("/home/me"));
    EXPECT_EQ(Snapshot::fileName("/home/me"), "home_me-" + sha256Prefix("/home/me") + ".json");

    // Both roots share their first 60 readable characters, so the hash of the full path is all
    // that tells their names apart.
    const std::string longA = "/" + std::string(70, 'a') + "/one";
    const std::string longB = "/" + std::string(70, 'a') + "/two";
    const std::string nameA = Snapshot::fileName(longA);
    EXPECT_EQ(nameA, std::string(60, 'a') + "-" + sha256Prefix(longA) + ".json");
    EXPECT_NE(nameA, Snapshot::fileName(longB));

    // Characters, not bytes: 60 accented letters (each a letter and a
    // combining mark) are kept whole, and no name exceeds 255 bytes.
    std::string accented = "/";
    // 80 characters of 3 bytes each. The first 60 survive as 180 bytes, and the 22 bytes of dash,
    // hash and extension bring the name to 202.
    for (int i = 0; i < 80; ++i)
        accented += "e\xCC\x81";
    const std::string name = Snapshot::fileName(accented);
    EXPECT_EQ(name.substr(0, 60 * 3), accented.substr(1, 60 * 3));
    // A limit counted in characters alone would keep all 401 bytes here, so the byte limit has to
    // apply as well.
    std::string heavy = "/x";
    for (int i = 0; i < 200; ++i)
        heavy += "\xCC\x81"; // one character of 401 bytes
    for (const std::string& root : {heavy, "/" + nonUtf8Name() + std::string(300, 'z'), accented}) {
        const std::string n = Snapshot::fileName(root);
        EXPECT_LE(n.size(), 255u);
        EXPECT_TRUE(std::regex_search(n, std::regex("-[0-9a-f]{16}\\.json$")));
    }
}

TEST(SnapshotWalk, SelectsLargeFoldersToDepthFive)
{
    TreeBuilder b("/r");
    // The threshold is inclusive: exactly 50,000,000 bytes is selected, one byte less is not.
    b.file("exact/f", 50'000'000);
    b.file("short/f", 49'999'999);
    b.file("short/inner/f", 0);
    b.file("d1/d2/d3/d4/d5/d6/f", 60'000'000);
    b.finish();
    std::set<std::string> selected;
    for (const FileNode* f : largeFolders(*b.root()))
        selected.insert(f->path());
    EXPECT_TRUE(selected.count("/r/exact"));
    EXPECT_FALSE(selected.count("/r/short"));
    EXPECT_FALSE(selected.count("/r/short/inner"));
    EXPECT_TRUE(selected.count("/r/d1/d2/d3/d4/d5"));
    // d6 holds the same 60,000,000 bytes as d5, so depth alone rules it out.
    EXPECT_FALSE(selected.count("/r/d1/d2/d3/d4/d5/d6"));
    // The root is left out although it is larger than any folder below it.
    EXPECT_FALSE(selected.count("/r"));
}

TEST(Growth, RowsFollowTheRules)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::int64_t>> now; // folder -> size (a file inside it)
        std::map<std::string, std::int64_t> before;
        int limit;
        std::vector<std::string> expected;
    };
    // A row needs growth of at least 100,000,000. A folder without an earlier entry is taken to
    // have been 50,000,000, so 150,000,000 just qualifies. Of two nested folders only the one that
    // grew more is listed: with "inner grew more", a goes from 100 to 300 million (200) while a/b
    // gains 300.
    std::vector<Case> cases = {
        {"grew by exactly the minimum", {{"a", 300'000'000}}, {{"/r/a", 200'000'000}}, 6, {"/r/a"}},
        {"grew by one byte less", {{"a", 299'999'999}}, {{"/r/a", 200'000'000}}, 6, {}},
        {"new folder of 150 MB", {{"a", 150'000'000}}, {}, 6, {"/r/a"}},
        {"new folder just smaller", {{"a", 149'999'999}}, {}, 6, {}},
        {"shrank", {{"a", 100'000'000}}, {{"/r/a", 400'000'000}}, 6, {}},
        {"outer grew more", {{"a", 100'000'000}, {"a/b", 200'000'000}}, {{"/r/a", 0}, {"/r/a/b", 0}}, 6, {"/r/a"}},
        {"inner grew more", {{"a", 0}, {"a/b", 300'000'000}}, {{"/r/a", 100'000'000}, {"/r/a/b", 0}}, 6, {"/r/a/b"}},
        {"prefix is not nesting",
         {{"a", 300'000'000}, {"ab", 200'000'000}},
         {{"/r/a", 0}, {"/r/ab", 0}},
         6,
         {"/r/a", "/r/ab"}},
    };
    // Folder i grows by 150,000,000 plus i times 10,000,000, so all ten qualify and only the limit
    // cuts the list.
    Case ten{"ten unrelated, limit 6", {}, {}, 6, {}};
    for (int i = 0; i < 10; ++i) {
        const std::string name = "f" + std::to_string(i);
        ten.now.push_back({name, 200'000'000 + i * 10'000'000});
        ten.before["/r/" + name] = 50'000'000;
    }
    // Largest growth first: f9 with 240,000,000 down to f4 with 190,000,000.
    for (int i = 9; i >= 4; --i)
        ten.expected.push_back("/r/f" + std::to_string(i));
    cases.push_back(ten);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeBuilder b("/r");
        for (const auto& [folder, size] : c.now)
            b.file(folder + "/content", size);
        b.finish();
        auto rows = GrowthEntry::compute(*b.root(), previousWith(c.before), c.limit);
        EXPECT_EQ(paths(rows), c.expected);
    }

    TreeBuilder b("/r");
    b.file("new/content", 150'000'000);
    b.finish();
    auto rows = GrowthEntry::compute(*b.root(), previousWith({}), 6);
    ASSERT_EQ(rows.size(), 1u);
    // The assumed earlier size is reported in the row, and previousKnown marks it as not measured.
    EXPECT_EQ(rows[0].previous, 50'000'000);
    EXPECT_FALSE(rows[0].previousKnown);
    EXPECT_EQ(rows[0].name, "new");
}

TEST(SnapshotCompare, UnreadableCoverage)
{
    using Set = std::unordered_set<std::string>;
    auto snapshot = [](std::optional<std::int64_t> count, std::optional<std::vector<std::string>> list,
                       std::optional<bool> complete) {
        Snapshot s;
        s.unreadableCount = count;
        s.unreadablePaths = std::move(list);
        s.unreadableListComplete = complete;
        return s;
    };
    // One more than the 512 paths that a saved list can hold.
    Set big;
    for (int i = 0; i < 513; ++i)
        big.insert("/x/" + std::to_string(i));
    const std::vector<std::string> three{"/a", "/b", "/c"};
    // With nothing unreadable before, any set of unreadable paths now is acceptable.
    EXPECT_TRUE(snapshot(0, std::nullopt, std::nullopt).isComparable(Set{"/new"}));
    EXPECT_TRUE(snapshot(0, three, false).isComparable(big));
    // Every path unreadable before must still be unreadable; extra ones do no harm. If /c has
    // become readable, its content would pass for growth.
    EXPECT_TRUE(snapshot(3, three, true).isComparable(Set{"/a", "/b", "/c", "/d", "/e"}));
    EXPECT_FALSE(snapshot(3, three, true).isComparable(Set{"/a", "/b"}));
    // Without a complete list or a known count, even an identical set is refused.
    EXPECT_FALSE(snapshot(3, three, false).isComparable(Set{"/a", "/b", "/c"}));
    EXPECT_FALSE(snapshot(3, std::nullopt, true).isComparable(Set{"/a", "/b", "/c"}));
    EXPECT_FALSE(snapshot(std::nullopt, three, std::nullopt).isComparable(Set{"/a", "/b", "/c"}));
    EXPECT_FALSE(snapshot(3, three, true).isComparable(big));
}

TEST_F(SnapshotTest, SaveCapsUnreadableListAndRoundTrips)
{
    TreeBuilder b("/home/me");
    b.file("Videos/" + nonUtf8Name() + "/clip.mkv", 80'000'000);
    b.finish();
    std::unordered_set<std::string> unreadable;
    for (int i = 0; i < 600; ++i)
        unreadable.insert("/home/me/locked" + std::to_string(i));
    // The count stays at 600 while the list is cut to 512 and marked incomplete.
    Snapshot::save(*b.root(), 600, unreadable);
    const fs::path file = fs::path(platform::snapshotsFolder()) / Snapshot::fileName("/home/me");
    ASSERT_TRUE(fs::exists(file));
    auto previous = Snapshot::previous("/home/me/");
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->unreadablePaths->size(), 512u);
    EXPECT_EQ(previous->unreadableListComplete, false);
    EXPECT_EQ(previous->unreadableCount, 600);
    EXPECT_EQ(previous->totalSize, 80'000'000);
    EXPECT_EQ(previous->entries.count("/home/me/Videos/" + nonUtf8Name()), 1u);

    // A document of another root under this root's name is passed over; the
    // older name is still read.
    json foreign = json::parse(previous->encode());
    // The stored rootPath decides, not the file name.
    foreign["rootPath"] = "/somewhere/else";
    ASSERT_TRUE(writeFileAtomically(file.string(), foreign.dump()));
    EXPECT_FALSE(Snapshot::previous("/home/me"));
    ASSERT_TRUE(
        writeFileAtomically((fs::path(platform::snapshotsFolder()) / "home_me.json").string(),
                            R"({"rootPath":"/home/me","takenAt":1.5,"totalSize":7,"fileCount":1,"entries":{}})"));
    auto older = Snapshot::previous("/home/me");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->totalSize, 7);
    EXPECT_FALSE(older->unreadableCount.has_value());
    // This document has no unreadable count, so it cannot be compared even when nothing is
    // unreadable now.
    EXPECT_FALSE(older->isComparable({}));
}

// Two real scans of one folder, the second after it grew by 100,000,000
// bytes: the previous snapshot is comparable and gives exactly one row.
TEST_F(SnapshotTest, RealFolderGrowthGivesOneRow)
{
    TempFolder area;
    const fs::path grow = area.path() / "data/grow";
    // Reserves real blocks, because the scanner measures allocated space and a file merely
    // extended to this length would count as almost nothing.
    auto allocate = [](const fs::path& path, off_t bytes) {
        fs::create_directories(path.parent_path());
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::posix_fallocate(fd, 0, bytes), 0);
        ::close(fd);
    };
    // Above the 50,000,000 threshold, so the folder is recorded and its earlier size is known
    // later.
    allocate(grow / "first.bin", 60'000'000);
    ScanResult first = scanBlocking(area.str(), 2, 12.0);
    ASSERT_EQ(first.outcome, ScanResult::Outcome::finished);
    Snapshot::save(*first.root, 0, {});

    allocate(grow / "second.bin", 100'000'000);
    ScanResult second = scanBlocking(area.str(), 2, 12.0);
    ASSERT_EQ(second.outcome, ScanResult::Outcome::finished);
    auto previous = Snapshot::previous(area.str());
    ASSERT_TRUE(previous);
    ASSERT_TRUE(previous->isComparable({}));
    auto rows = GrowthEntry::compute(*second.root, *previous, 6);
    // data and data/grow grew by the same amount, yet only one of the nested pair is reported.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].previousKnown);
    // Compared with the scanned sizes, since the allocated space may be somewhat more than the
    // bytes asked for.
    EXPECT_EQ(rows[0].growth(), second.root->size() - first.root->size());
    EXPECT_GE(rows[0].growth(), 100'000'000);
}
