// The saved scan read as a stream straight into its tree: the same tree the
// saved records describe, and nothing at all from a file that is not a saved
// scan in the order the program writes one.
#include "storage/history/scan_cache.h"

#include "platform/whole_file.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

class ScanCacheStreamTest : public TempHomeTest {};

// Every field a restored node carries, in the tree's order, one line each.
std::string describe(const FileNode& root)
{
    std::string out;
    std::function<void(const FileNode&, int)> walk = [&](const FileNode& node, int depth) {
        const Arrivals& a = node.arrivals();
        out += std::string(static_cast<std::size_t>(depth), ' ') + std::string(node.name()) + " s"
               + std::to_string(node.size()) + " c" + std::to_string(node.storedFileCount()) + " k"
               + std::to_string(static_cast<int>(node.kind())) + " m"
               + std::to_string(static_cast<int>(node.dominantKind())) + (node.isDirectory() ? " d" : "")
               + (node.holdsMoreThanItOccupies() ? " h" : "") + " a" + std::to_string(a.monthBytes) + "/"
               + std::to_string(a.monthCount) + "\n";
        for (const FileNode* child : node.children()) {
            if (child->parent() != &node)
                out += "(parent not the holder)\n";
            walk(*child, depth + 1);
        }
    };
    walk(root, 0);
    return out;
}

// The text of a saved small tree; `original` (when given) gets the tree's
// description.
std::string savedText(const std::string& rootPath, std::string* original = nullptr)
{
    TreeBuilder b(rootPath);
    b.file("Movies/a.mp4", 3'000'000);
    b.file("Movies/b.mp4", 2'000'000);
    b.file("Movies/old/c.mkv", 4'000'000);
    b.file(std::string("caf\xe9/disk.img"), 5'000'000, true);
    b.file("notes.txt", 1'500'000);
    b.file("deep/er/and/deeper/file.bin", 1'200'000);
    b.finish();
    Arrivals recent;
    recent.monthBytes = 3'000'000;
    recent.monthCount = 1;
    b.root()->find(rootPath + "/Movies")->setArrivals(recent);
    auto doc = ScanCache::make(*b.root(), 4, std::nullopt, {rootPath + "/mnt"});
    EXPECT_TRUE(doc);
    if (original)
        *original = describe(*b.root());
    return doc->encode();
}

} // namespace

TEST_F(ScanCacheStreamTest, TheStreamedTreeIsTheSavedOne)
{
    const std::string rootPath = home().string() + "/me";
    std::string original;
    const std::string text = savedText(rootPath, &original);
    const fs::path file = home() / "last-scan.json";
    writeText(file, text);

    auto restored = ScanCache::restore(file.string());
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->tree && restored->tree->root());
    EXPECT_TRUE(restored->saved.nodes.empty()); // the records went into the tree, not into a list
    EXPECT_EQ(restored->saved.rootPath, rootPath);
    EXPECT_EQ(restored->saved.unreadableCount, 4);
    EXPECT_EQ(restored->saved.volumes, std::vector<std::string>{rootPath + "/mnt"});
    EXPECT_EQ(restored->tree->root()->path(), rootPath);

    // The tree that was saved, field by field and in its order; and the
    // same tree the records give when read into a list first.
    const std::string tree = describe(*restored->tree->root());
    EXPECT_EQ(tree, original);
    auto decoded = ScanCache::decode(text);
    ASSERT_TRUE(decoded);
    auto listed = decoded->restoreTree();
    ASSERT_TRUE(listed);
    EXPECT_EQ(describe(*listed->root()), original);
    EXPECT_EQ(tree.find("(parent not the holder)"), std::string::npos) << tree;
    EXPECT_NE(tree.find("deeper"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Movies s9000000 c3"), std::string::npos) << tree;
    EXPECT_NE(tree.find(" h "), std::string::npos) << tree;
    EXPECT_NE(tree.find(" a3000000/1"), std::string::npos) << tree;
    EXPECT_NE(restored->tree->root()->find(rootPath + "/caf\xe9/disk.img"), nullptr);
}

// A record whose parent is not the folder just written, nor one of the
// folders around it, cannot come from a save: the save writes each folder
// followed by everything below it. Such a file, and any file that is not a
// saved scan, restores nothing.
TEST_F(ScanCacheStreamTest, AnythingButASavedScanInItsOrderRestoresNothing)
{
    const std::string rootPath = home().string() + "/me";
    const json base = json::parse(R"({
      "rootPath": "ROOT", "takenAt": 700000000.5, "totalSize": 5000000, "fileCount": 3,
      "unreadableCount": 0, "isPartial": false,
      "nodes": [
        {"n": "me", "s": 5000000, "c": 3, "k": 0, "m": 1, "d": true, "p": -1},
        {"n": "Movies", "s": 4000000, "c": 2, "k": 0, "m": 1, "d": true, "p": 0},
        {"n": "a.mp4", "s": 3000000, "c": 1, "k": 1, "m": 0, "d": false, "p": 1},
        {"n": "Music", "s": 0, "c": 0, "k": 0, "m": 1, "d": true, "p": 0},
        {"n": "b.mp4", "s": 1000000, "c": 1, "k": 1, "m": 0, "d": false, "p": 1}
      ]
    })");
    struct Row {
        const char* what;
        std::function<void(json&)> change;
        bool restores;
    };
    const Row rows[] = {
        {"b.mp4 after Music, though it is in Movies", [](json&) {}, false},
        {"b.mp4 in Music", [](json& j) { j["nodes"][4]["p"] = 3; }, true},
        {"b.mp4 in the root", [](json& j) { j["nodes"][4]["p"] = 0; }, true},
        {"b.mp4 below a file", [](json& j) { j["nodes"][4]["p"] = 2; }, false},
        {"b.mp4 below itself", [](json& j) { j["nodes"][4]["p"] = 4; }, false},
        {"b.mp4 named ..", [](json& j) { j["nodes"][4] = {{"n", ".."}, {"s", 1}, {"c", 1}, {"k", 1}, {"m", 0}, {"d", false}, {"p", 3}}; }, false},
        {"no root path", [](json& j) { j.erase("rootPath"); }, false},
        {"a relative root path", [](json& j) { j["rootPath"] = "me"; }, false},
        {"a volume outside the root", [](json& j) { j["nodes"][4]["p"] = 3; j["volumes"] = {"/elsewhere"}; }, false},
        {"a node that is a number", [](json& j) { j["nodes"][4] = 7; }, false},
        {"no nodes", [](json& j) { j["nodes"] = json::array(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        json j = base;
        if (j.contains("rootPath"))
            j["rootPath"] = rootPath;
        row.change(j);
        const fs::path file = home() / "last-scan.json";
        writeText(file, j.dump());
        EXPECT_EQ(ScanCache::restore(file.string()).has_value(), row.restores);
    }

    // Text that is not a whole saved scan.
    const std::string whole = savedText(rootPath);
    for (const std::string& text : {whole.substr(0, whole.size() / 2), std::string("[]"), std::string("null"),
                                    std::string(100000, '[') + std::string(100000, ']'), std::string()}) {
        writeText(home() / "last-scan.json", text);
        EXPECT_FALSE(ScanCache::restore((home() / "last-scan.json").string()));
    }
}

// A saved scan larger than its cap (here 3 GB without the disk space) is
// refused by its size before a byte is read, with one line naming it; a pipe
// in its place is never waited on.
TEST_F(ScanCacheStreamTest, AHugeFileOrAPipeIsNeverRead)
{
    const fs::path huge = home() / "huge.json";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
    ::close(fd);
    const fs::path pipe = home() / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ScanCache::restore(huge.string()));
    EXPECT_FALSE(ScanCache::restore(huge.string()));
    EXPECT_FALSE(ScanCache::restore(pipe.string()));
    EXPECT_FALSE(ScanCache::restore((home() / "missing.json").string()));
    EXPECT_FALSE(ScanCache::restore(home().string()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "corvalinth: " + huge.string() + " is larger than 512 MB, so it was left unread.\n");
}
