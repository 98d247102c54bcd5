#include "storage/history/snapshot.h"

#include "platform/xdg_paths.h"
#include "storage/history/atomic_write.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {
class SnapshotLongNameTest : public TempHomeTest {};
} // namespace

// A root whose readable part fills the name to nearly 255 bytes still gets
// its snapshot: the temporary file beside it must not need a longer name.
TEST_F(SnapshotLongNameTest, NameNearTheLimitIsStillWritten)
{
    std::string root = "/";
    for (int i = 0; i < 70; ++i)
        root += "\xF0\x9F\x93\x81"; // four bytes each
    const std::string name = Snapshot::fileName(root);
    ASSERT_GT(name.size(), 247u);
    ASSERT_LE(name.size(), 255u);

    TreeBuilder b(root);
    b.file("big/clip.mkv", 80'000'000);
    b.finish();
    Snapshot::save(*b.root(), 0, {});
    EXPECT_TRUE(fs::exists(fs::path(platform::snapshotsFolder()) / name));
    auto previous = Snapshot::previous(root);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->totalSize, 80'000'000);

    // The same holds for any caller of the atomic write, and no temporary
    // file is left behind.
    TempFolder folder;
    const std::string full = folder.path().string() + "/" + std::string(255, 'n');
    std::string reason;
    EXPECT_TRUE(writeFileAtomically(full, "{}", &reason)) << reason;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// Numbers that do not fit their field, or are not whole, make the document
// undecodable instead of being wrapped or truncated into something else.
TEST(SnapshotDecode, ValuesOutsideTheirTypeAreRefused)
{
    const std::string good =
        R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{"/r/a":5},"unreadableCount":0})";
    ASSERT_TRUE(Snapshot::decode(good));
    for (const char* bad : {
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":1e30,"fileCount":1,"entries":{}})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10.5,"fileCount":1,"entries":{}})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":18446744073709551615,"fileCount":1,"entries":{}})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{"/r/a":-1e300}})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{},"unreadableCount":2.5})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{},"unreadablePaths":"/r/x"})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":[]})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{"/r/a":5)",
             R"([1,2])",
             // A negative size is impossible and would make a bogus (or
             // overflowing) growth figure.
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{"/r/a":-5}})",
             R"({"rootPath":"/r","takenAt":1.5,"totalSize":10,"fileCount":1,"entries":{"/r/a":-9223372036854775808}})",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Snapshot::decode(bad));
    }
}
