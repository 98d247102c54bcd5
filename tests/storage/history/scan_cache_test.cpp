/*
 * Checks the saved scan from writing to reading: names made fit for JSON, a tree flattened into a
 * bounded list of records, and that list validated and rebuilt into a tree. Flattening drops what
 * is below a size floor and marks the document partial when something is left out. Most tests work
 * on in-memory trees or on a small JSON document with one change. The last one scans a real
 * folder, saves it, loads it and then saves another scan over it.
 */
#include "storage/history/scan_cache.h"

#include "platform/xdg_paths.h"
#include "storage/history/json_names.h"
#include "storage/scan/scanner.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

// save() and load() take no path, so the test that uses them runs in this fixture.
class ScanCacheTest : public TempHomeTest {};

// Gives the first record with this name, or null. The pointer goes into the document's own list,
// so it is good only while the document lives and its list is unchanged.
const ScanCache::Node* findRecord(const ScanCache& doc, std::string_view name)
{
    for (const auto& n : doc.nodes)
        if (n.n == name)
            return &n;
    return nullptr;
}

// A small valid document that the validity cases below change one thing in.
json baseDocument()
{
    // The cases address records by index: 0 is the root, 1 Movies, 2 a.mp4, 3 b.mp4 and 4
    // notes.txt. The sizes add up, 3 + 1 million for Movies and one million more for the root, and
    // every parent stands before its children.
    return json::parse(R"({
      "rootPath": "/Users/me", "takenAt": 700000000.5, "totalSize": 5000000, "fileCount": 3,
      "unreadableCount": 0, "isPartial": false,
      "nodes": [
        {"n": "me", "s": 5000000, "c": 3, "k": 0, "m": 1, "d": true, "p": -1},
        {"n": "Movies", "s": 4000000, "c": 2, "k": 0, "m": 1, "d": true, "p": 0},
        {"n": "a.mp4", "s": 3000000, "c": 1, "k": 1, "m": 0, "d": false, "p": 1},
        {"n": "b.mp4", "s": 1000000, "c": 1, "k": 1, "m": 0, "d": false, "p": 1},
        {"n": "notes.txt", "s": 1000000, "c": 1, "k": 5, "m": 0, "d": false, "p": 0}
      ]
    })");
}

} // namespace

TEST(JsonNames, RoundTripIsExactAndOrdinaryNamesStayReadable)
{
    // A name may already contain such a character; it must come back as these four bytes and not
    // be taken for an escape.
    const std::string escapeLookalike = "x\xF4\x8F\xB9\x81y"; // a real U+10FE41 in a name
    // Besides valid names the list has an overlong sequence, an encoded surrogate and a four-byte
    // sequence cut after three bytes, none of which is valid UTF-8.
    for (const std::string& raw :
         {std::string("plain name.txt"), std::string("caf\xC3\xA9"), nonUtf8Name(), std::string("\xC0\xAF overlong"),
          std::string("\xED\xA0\x80 surrogate"), escapeLookalike, std::string("\xF4\x8F\xB9")}) {
        SCOPED_TRACE(raw);
        const std::string encoded = encodeJsonName(raw);
        // By default the JSON library throws when it writes a string that is not valid UTF-8, so a
        // name left unencoded would make the whole save fail.
        EXPECT_NO_THROW(json(encoded).dump());
        EXPECT_EQ(decodeJsonName(encoded), raw);
    }
    // The round trip alone would also pass if every name were escaped; this shows that valid UTF-8
    // is left as it is.
    EXPECT_EQ(encodeJsonName("caf\xC3\xA9"), "caf\xC3\xA9");
}

// The floor follows the root's size: 1,000,000 up to 40,000,000,000 bytes,
// then 1/40,000 of the root.
TEST(ScanCacheFlatten, FloorFollowsRootSize)
{
    struct Case {
        std::int64_t rootSize;
        std::int64_t floor;
    };
    // 40'000'000'000 / 40'000 is exactly 1'000'000, where the fixed floor and the share meet;
    // 80'000'000'000 gives 2'000'000.
    for (Case c : {Case{39'999'999'999, 1'000'000}, Case{40'000'000'000, 1'000'000}, Case{80'000'000'000, 2'000'000}}) {
        SCOPED_TRACE(c.rootSize);
        TreeBuilder b("/data");
        b.file("below.bin", c.floor - 1);
        b.file("at.bin", c.floor);
        // The filler brings the total to the wanted root size: (floor - 1) + floor + (root - 2 *
        // floor + 1) = root.
        b.file("filler.bin", c.rootSize - 2 * c.floor + 1);
        b.finish();
        ASSERT_EQ(b.root()->size(), c.rootSize);
        auto doc = ScanCache::make(*b.root(), 0, std::nullopt, {});
        ASSERT_TRUE(doc);
        // The floor is inclusive: a file of exactly that size is kept and one a byte smaller is
        // dropped, which also makes the document partial.
        EXPECT_EQ(findRecord(*doc, "below.bin"), nullptr);
        EXPECT_NE(findRecord(*doc, "at.bin"), nullptr);
        EXPECT_TRUE(doc->isPartial);
    }
}

TEST(ScanCacheFlatten, RecordLimitDoublesTheFloor)
{
    // Root plus 39,998 files: 39,999 records fit at once.
    {
        TreeBuilder b("/fits");
        // Together the files have 39'998'000'000 bytes, just under the size where the floor starts
        // to rise, so each of them lies exactly on the floor and is kept.
        for (int i = 0; i < 39'998; ++i)
            b.file("f" + std::to_string(i), 1'000'000);
        b.finish();
        auto doc = ScanCache::make(*b.root(), 0, std::nullopt, {});
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->nodes.size(), 39'999u);
        EXPECT_FALSE(doc->isPartial);
    }
    // Root plus 39,999 files: exactly 40,000 records do not fit; with the
    // floor doubled only the larger half stays.
    {
        TreeBuilder b("/full");
        for (int i = 0; i < 39'999; ++i)
            b.file("f" + std::to_string(i), i % 2 ? 1'000'000 : 2'000'000);
        b.finish();
        auto doc = ScanCache::make(*b.root(), 0, std::nullopt, {});
        ASSERT_TRUE(doc);
        // Even numbers from 0 to 39'998 get the larger size, which makes 20'000 files, plus one
        // record for the root.
        EXPECT_EQ(doc->nodes.size(), 1u + 20'000u);
        EXPECT_TRUE(doc->isPartial);
    }
    // A root below the floor is still saved, alone.
    {
        TreeBuilder b("/tiny");
        b.file("small", 10);
        b.finish();
        auto doc = ScanCache::make(*b.root(), 0, std::nullopt, {});
        ASSERT_TRUE(doc);
        // The floor does not apply to the root, so there is a first record to restore from even
        // when everything else is left out.
        EXPECT_EQ(doc->nodes.size(), 1u);
        EXPECT_TRUE(doc->isPartial);
    }
}

// A large tree in memory: the saved document stays below the record limit,
// keeps pre-order with valid parents, and restores the saved root figures.
TEST(ScanCacheFlatten, LargeTreeStaysBoundedAndRestores)
{
    TreeBuilder b("/big");
    // The 500 folders get 500 files each, of 1'000'000 to 3'400'000 bytes. The total is about
    // 550'000'000'000, so the floor is near 13'750'000: above every file, but far below each
    // folder's 1'100'000'000 or so.
    for (int i = 0; i < 250'000; ++i)
        b.file("d" + std::to_string(i % 500) + "/f" + std::to_string(i), 1'000'000 + (i % 7) * 400'000);
    b.finish();
    auto doc = ScanCache::make(*b.root(), 2, std::nullopt, {});
    ASSERT_TRUE(doc);
    EXPECT_LT(doc->nodes.size(), ScanCache::kNodeLimit);
    EXPECT_GE(doc->nodes.size(), 501u); // the root and every folder, whose files fall below the raised floor
    EXPECT_TRUE(doc->isPartial);
    auto decoded = ScanCache::decode(doc->encode());
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->isValid());
    auto tree = decoded->restoreTree();
    ASSERT_TRUE(tree);
    // The files were not saved, so the root's size and count must come from its own record; adding
    // up the restored children would miss them.
    EXPECT_EQ(tree->root()->size(), b.root()->size());
    EXPECT_EQ(tree->root()->storedFileCount(), b.root()->storedFileCount());
    EXPECT_EQ(tree->root()->path(), "/big");
}

TEST(ScanCacheFlatten, OptionalKeysOnlyWhereTheyMeanSomething)
{
    TreeBuilder b("/r");
    b.file("sparse.img", 2'000'000, true);
    b.file("plain/file.bin", 3'000'000);
    b.file("recent/new.bin", 4'000'000);
    b.finish();
    Arrivals recent;
    recent.monthBytes = 4'000'000;
    recent.monthCount = 1;
    // The totals are set after the tree is finished, so they stay on this folder and do not reach
    // the root. That is why only one record is expected to have the "a" key.
    b.root()->find("/r/recent")->setArrivals(recent);
    auto doc = ScanCache::make(*b.root(), 0, std::nullopt, {});
    ASSERT_TRUE(doc);
    json j = json::parse(doc->encode());
    for (const json& n : j["nodes"]) {
        const std::string name = n["n"];
        EXPECT_EQ(n.contains("h"), name == "sparse.img") << name;
        EXPECT_EQ(n.contains("a"), name == "recent") << name;
    }
    // No report and no volumes were passed, and then the keys are left out entirely, not written
    // as null or as empty lists.
    EXPECT_FALSE(j.contains("arrivals"));
    EXPECT_FALSE(j.contains("volumes"));
    EXPECT_FALSE(j.contains("arrivalsAsOf"));
}

TEST(ScanCacheValidity, CraftedDocumentsAreRejected)
{
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        bool valid;
    };
    // Strings with a NUL are built with an explicit length, since a plain literal would end at the
    // NUL and the case would test a harmless path. "/Users/meX" begins with the same characters as
    // the root but is a different folder, so paths have to be compared by whole components.
    const std::vector<Case> cases = {
        {"unchanged", [](json&) {}, true},
        {"root record named /", [](json& j) { j["nodes"][0]["n"] = "/"; }, true},
        {"double slash in root", [](json& j) { j["rootPath"] = "/Users//me"; }, true},
        {"root without leading /", [](json& j) { j["rootPath"] = "Users/me"; }, false},
        {"root with .", [](json& j) { j["rootPath"] = "/Users/./me"; }, false},
        {"root with ..", [](json& j) { j["rootPath"] = "/Users/../etc"; }, false},
        // The system would read the path only up to the NUL: every restored
        // node would then name the root's prefix ("/tmp") instead.
        {"root with NUL", [](json& j) { j["rootPath"] = std::string("/tmp\0x", 6); }, false},
        {"arrival inside",
         [](json& j) {
             j["arrivals"] = json::array({{{"p", "/Users/me/a"}, {"s", 1}, {"b", 2}}});
         },
         true},
        {"arrival is the root",
         [](json& j) {
             j["arrivals"] = json::array({{{"p", "/Users/me"}, {"s", 1}, {"b", 2}}});
         },
         true},
        {"arrival outside",
         [](json& j) {
             j["arrivals"] = json::array({{{"p", "/Users/meX/a"}, {"s", 1}, {"b", 2}}});
         },
         false},
        {"arrival through ..",
         [](json& j) {
             // This path would resolve to a place inside the root, yet it is refused: ".." is not
             // accepted, wherever it leads.
             j["arrivals"] = json::array({{{"p", "/Users/me/a/../b"}, {"s", 1}, {"b", 2}}});
         },
         false},
        {"volume ending in ..", [](json& j) { j["volumes"] = json::array({"/Users/me/.."}); }, false},
        {"volume inside", [](json& j) { j["volumes"] = json::array({"/Users/me/Backup"}); }, true},
        {"volume outside the root", [](json& j) { j["volumes"] = json::array({"/Volumes/Backup"}); }, false},
        {"volume sharing the root's prefix", [](json& j) { j["volumes"] = json::array({"/Users/meX"}); }, false},
        {"volume with NUL", [](json& j) { j["volumes"] = json::array({std::string("/Users/me/a\0b", 13)}); }, false},
        {"arrival with NUL",
         [](json& j) {
             j["arrivals"] = json::array({{{"p", std::string("/Users/me/a\0b", 13)}, {"s", 1}, {"b", 2}}});
         },
         false},
        {"first record with parent 0", [](json& j) { j["nodes"][0]["p"] = 0; }, false},
        {"record pointing at itself", [](json& j) { j["nodes"][3]["p"] = 3; }, false},
        {"parent index out of range", [](json& j) { j["nodes"][2]["p"] = 99; }, false},
        {"negative parent index", [](json& j) { j["nodes"][2]["p"] = -1; }, false},
        {"parent is a file", [](json& j) { j["nodes"][3]["p"] = 2; }, false},
        {"record named .", [](json& j) { j["nodes"][2]["n"] = "."; }, false},
        {"record named ..", [](json& j) { j["nodes"][2]["n"] = ".."; }, false},
        {"record name with /", [](json& j) { j["nodes"][2]["n"] = "a/b"; }, false},
        {"empty name", [](json& j) { j["nodes"][4]["n"] = ""; }, false},
        {"record name with NUL", [](json& j) { j["nodes"][2]["n"] = std::string("a\0b.mp4", 7); }, false},
        {"root record name with NUL", [](json& j) { j["nodes"][0]["n"] = std::string("m\0e", 3); }, false},
        {"no nodes", [](json& j) { j["nodes"] = json::array(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = baseDocument();
        c.change(j);
        auto doc = ScanCache::decode(j.dump());
        // Each of these documents has the right types and so decodes; the faults are in what the
        // values say, which is left to isValid().
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->isValid(), c.valid);
        // The restore must agree with the check in both directions: a tree for a valid document
        // and null for any other.
        EXPECT_EQ(doc->restoreTree() != nullptr, c.valid);
    }

    // A whole-disk scan may name any absolute path.
    json disk = baseDocument();
    // The root "/" already ends in the separator, so a test for the root followed by another slash
    // would look for "//" and refuse every path.
    disk["rootPath"] = "/";
    disk["nodes"][0]["n"] = "/";
    disk["arrivals"] = json::array({{{"p", "/Users/x/file"}, {"s", 1}, {"b", 2}}});
    disk["volumes"] = json::array({"/Volumes/Backup"});
    EXPECT_TRUE(ScanCache::decode(disk.dump())->isValid());

    // Missing required keys or wrong types do not decode at all.
    json missing = baseDocument();
    // Unlike the optional keys, isPartial has no fallback: without it there is no document at all.
    missing.erase("isPartial");
    EXPECT_FALSE(ScanCache::decode(missing.dump()));
    EXPECT_FALSE(ScanCache::decode("{\"rootPath\": 3}"));
    EXPECT_FALSE(ScanCache::decode("not json"));
}

TEST(ScanCacheRestore, OddValuesRestoreSafely)
{
    json j = baseDocument();
    // These values are odd but do not make the document invalid; the restore has to ignore or
    // limit them. A directory stays a directory whatever its kind number and drops the "h" mark,
    // which the file further down keeps.
    j["nodes"][0]["h"] = true;
    j["nodes"][0]["k"] = 12;
    // The list has six numbers where seven are expected, so it is ignored as a whole and the root
    // gets empty totals.
    j["nodes"][0]["a"] = json::array({1, 2, 3, 4, 5, 6});
    // The fifth and sixth numbers are the bytes and the count of the month. The count of
    // 3'000'000'000 does not fit 32 bits and is held at 2'147'483'647 instead of wrapping to a
    // negative number.
    j["nodes"][1]["a"] = json::array({10, 1, 20, 2, 30, 3000000000LL, 4});
    j["nodes"][2]["k"] = 12;
    j["nodes"][2]["h"] = true;
    auto doc = ScanCache::decode(j.dump());
    ASSERT_TRUE(doc && doc->isValid());
    auto tree = doc->restoreTree();
    ASSERT_TRUE(tree);
    FileNode* root = tree->root();
    EXPECT_EQ(root->kind(), FileKind::directory);
    EXPECT_FALSE(root->holdsMoreThanItOccupies());
    EXPECT_EQ(root->arrivals(), Arrivals{});
    EXPECT_EQ(root->size(), 5'000'000);
    EXPECT_EQ(root->storedFileCount(), 3);
    EXPECT_EQ(root->dominantKind(), FileKind::video);
    const FileNode* movies = root->find("/Users/me/Movies");
    ASSERT_NE(movies, nullptr);
    EXPECT_EQ(movies->arrivals().monthBytes, 30);
    EXPECT_EQ(movies->arrivals().monthCount, 2'147'483'647);
    ASSERT_EQ(movies->children().size(), 2u);
    EXPECT_EQ(movies->children()[0]->name(), "a.mp4"); // saved order kept
    const FileNode* a = root->find("/Users/me/Movies/a.mp4");
    ASSERT_NE(a, nullptr);
    // The kind number 12 matches no known kind, so the file falls back to other.
    EXPECT_EQ(a->kind(), FileKind::other);
    EXPECT_TRUE(a->holdsMoreThanItOccupies());
    EXPECT_FALSE(movies->problem().has_value());
}

// A real scan of a folder of 200,000+ entries: the saved document is small
// and partial, it keeps names that are not UTF-8, and the restored tree has
// the saved root figures. A second save replaces the first whole.
TEST_F(ScanCacheTest, SaveAfterRealScanAndRestore)
{
    TempFolder area;
    const fs::path many = area.path() / "many";
    // Empty files are far below the floor, so all 200,000 are left out of the save, while big.bin
    // with 3'000'000 bytes stays.
    createEmptyFiles(many, 200'000, "n%06d");
    const fs::path odd = area.path() / nonUtf8Name();
    writeFile(odd / "big.bin", 3'000'000);

    ScanResult r = scanBlocking(area.str(), 4, 12.0);
    ASSERT_EQ(r.outcome, ScanResult::Outcome::finished);
    ASSERT_GE(r.root->descendantCount(), 200'000);

    FileNode* big = r.root->find((odd / "big.bin").string());
    ASSERT_NE(big, nullptr);
    // The arrival is given 12'000'000 bytes although the file was written with 3'000'000. The
    // check on the loaded record thus shows that the report's own figure is saved and not the size
    // of the node.
    ArrivalReport report = ArrivalReport::fromScan(r.tree, {ArrivalFile{big, 1'699'999'000, 12'000'000}}, false,
                                                   ArrivalCutoffs::at(1'700'000'000));
    ScanCache::save(*r.root, 1, report, {(area.path() / "mnt").string()});
    auto loaded = ScanCache::load();
    ASSERT_TRUE(loaded);
    EXPECT_LT(loaded->nodes.size(), 40'000u);
    EXPECT_TRUE(loaded->isPartial);
    EXPECT_TRUE(loaded->isValid());
    EXPECT_EQ(loaded->rootPath, area.str());
    EXPECT_EQ(loaded->unreadableCount, 1);
    ASSERT_TRUE(loaded->arrivals && loaded->arrivals->size() == 1);
    // The path contains a name that is not UTF-8, so this also covers the encoding of names inside
    // arrival paths.
    EXPECT_EQ((*loaded->arrivals)[0].p, (odd / "big.bin").string());
    EXPECT_EQ((*loaded->arrivals)[0].s, 12'000'000);
    EXPECT_EQ((*loaded->arrivals)[0].b, 1'699'999'000);
    ASSERT_TRUE(loaded->arrivalsAsOf);
    // The document counts its time from a later starting point than the report does: 1'700'000'000
    // is stored as 721'692'800. Leaving out the shift on one side would move the time by decades.
    EXPECT_DOUBLE_EQ(*loaded->arrivalsAsOf, 1'700'000'000.0 - 978'307'200.0);
    auto tree = loaded->restoreTree();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root()->size(), r.root->size());
    EXPECT_EQ(tree->root()->storedFileCount(), r.root->storedFileCount());
    const FileNode* restoredBig = tree->root()->find((odd / "big.bin").string());
    ASSERT_NE(restoredBig, nullptr);
    // Every restored node's parent is the node whose list holds it.
    std::vector<const FileNode*> walk{tree->root()};
    // The walk keeps its own stack and covers every restored folder, so a single wrong parent link
    // fails the test and names the path.
    while (!walk.empty()) {
        const FileNode* folder = walk.back();
        walk.pop_back();
        for (const FileNode* child : folder->children()) {
            ASSERT_EQ(child->parent(), folder) << child->path();
            walk.push_back(child);
        }
    }
    EXPECT_EQ(restoredBig->path(), (odd / "big.bin").string());

    TreeBuilder small("/elsewhere");
    small.file("x", 5);
    small.finish();
    // This second scan is tiny and has no report, so anything left over from the first document
    // would show in the loaded root path or as a second file in the folder.
    ScanCache::save(*small.root(), 0, std::nullopt, {});
    auto replaced = ScanCache::load();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->rootPath, "/elsewhere");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(platform::scansFolder())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}
