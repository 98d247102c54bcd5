#include "cleanup/app_data_and_stores.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvalinth;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

class StoreContentsTest : public TempHomeTest {};

// Looking for a store costs no walk of its own, and a store found ends the
// measuring walk: a big mail folder is not read to the end to be held back.
TEST_F(StoreContentsTest, AStoreEndsTheMeasuringWalkAndIsHeldBack)
{
    const fs::path store = home() / "store";
    writeText(store / ".gpg-id", "0123456789ABCDEF\n");
    writeFile(store / "site.gpg", 600);
    for (int folder = 0; folder < 10; ++folder)
        for (int file = 0; file < 40; ++file)
            writeFile(store / ("f" + std::to_string(folder)) / (std::to_string(file) + ".gpg"), 4096);
    const auto whole = Trash::measureItem(store.string(), false, {}, {});

    const auto watched = measureWatchingForStores(store.string(), false, {});
    ASSERT_TRUE(watched.store.has_value());
    EXPECT_EQ(watched.store->kind, StoreKind::passwordStore);
    EXPECT_LT(watched.measurement.bytes, whole.bytes / 2);
    EXPECT_TRUE(watched.heldBack().has_value());

    // A plain folder is measured whole and may be offered; a walk the caller
    // stops may not, since what it did not read is unknown.
    const fs::path plain = home() / "plain";
    writeFile(plain / "a/data.bin", 5000);
    const auto open = measureWatchingForStores(plain.string(), false, {});
    EXPECT_EQ(open.measurement.bytes, Trash::measureItem(plain.string(), false, {}, {}).bytes);
    EXPECT_EQ(open.heldBack(), std::nullopt);
    EXPECT_TRUE(measureWatchingForStores(plain.string(), false, [] { return true; }).heldBack().has_value());
}
