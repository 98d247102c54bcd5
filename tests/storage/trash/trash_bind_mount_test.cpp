// Items reached through bind mounts (as chroot and container set-ups make
// them): judged where they really are, and never given a trash folder
// inside a bound folder. Mounting needs root; every test skips without it.
#include "platform/mount_table.h"
#include "storage/trash/owner_check.h"
#include "storage/trash/trash.h"
#include "tests/support/bind_mount.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using corvalinth::OwnerCheck;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

class TrashBindMountTest : public TempHomeTest {
protected:
    std::string can() const { return ".Trash-" + std::to_string(geteuid()); }
    fs::path trashFiles() const { return dataHome() / "Trash" / "files"; }

    Trash::Item measured(const fs::path& p, const fs::path& root) const
    {
        auto m = Trash::measureItem(p.string(), false, {}, {});
        return {p.string(), root.string(), m.identity, m.bytes};
    }
    // Moves one item both ways (measured under `root`, and as a bare path)
    // and answers the two reasons it stayed ("" when it moved).
    std::pair<std::string, std::string> reasons(const fs::path& item, const fs::path& root)
    {
        auto first = Trash::move({measured(item, root)});
        auto second = Trash::move({item.string()}, {});
        return {first.failed.empty() ? "" : first.failed[0].reason,
                second.failed.empty() ? "" : second.failed[0].reason};
    }
};

TEST_F(TrashBindMountTest, AnItemBoundFromASystemTreeIsRefusedAsTheSystemsAndNoTrashIsMadeThere)
{
    TempFolder system("/var/tmp");
    ASSERT_FALSE(system.path().empty());
    writeText(system.path() / "copy.bin", "a duplicate");
    writeFile(system.path() / "cache" / "blob", 20'000, 2);
    fs::create_directories(home() / "bound");
    BindMount bind(system.path(), home() / "bound");
    if (!bind.mounted())
        GTEST_SKIP() << "cannot bind-mount here (needs root)";

    // Named by its real path the same file is refused: so it is through the
    // bind mount, whichever root it was measured under.
    ASSERT_EQ(Trash::refusal((system.path() / "copy.bin").string()), "/var belongs to the operating system");
    for (const fs::path& item : {home() / "bound" / "copy.bin", home() / "bound" / "cache"}) {
        for (const fs::path& root : {home(), home() / "bound"}) {
            auto [measuredReason, bareReason] = reasons(item, root);
            EXPECT_EQ(measuredReason, "/var belongs to the operating system") << item << " under " << root;
            EXPECT_EQ(bareReason, "/var belongs to the operating system") << item;
        }
    }
    EXPECT_EQ(readAll(system.path() / "copy.bin"), "a duplicate");
    EXPECT_TRUE(fs::exists(system.path() / "cache" / "blob"));
    EXPECT_FALSE(fs::exists(system.path() / can())) << "a trash was made inside the bound system folder";
    EXPECT_FALSE(fs::exists(trashFiles()) && !fs::is_empty(trashFiles()));
}

TEST_F(TrashBindMountTest, BoundFoldersAreJudgedWhereTheyReallyAre)
{
    // A folder of the home bound elsewhere in it, the Trash's files bound
    // into the home, and a whole small disk shown a second time.
    writeText(home() / "elsewhere" / "theirs.txt", "kept elsewhere");
    writeText(trashFiles() / "old.txt", "already trashed");
    fs::create_directories(home() / "work" / "bound");
    fs::create_directories(home() / "work" / "trash-view");
    fs::create_directories(home() / "disk");
    fs::create_directories(home() / "work" / "disk-view");
    BindMount bound(home() / "elsewhere", home() / "work" / "bound");
    if (!bound.mounted())
        GTEST_SKIP() << "cannot bind-mount here (needs root)";
    BindMount trashView(trashFiles(), home() / "work" / "trash-view");
    TmpfsMount disk(home() / "disk", "4m");
    ASSERT_TRUE(trashView.mounted() && disk.mounted());
    BindMount diskView(home() / "disk", home() / "work" / "disk-view");
    ASSERT_TRUE(diskView.mounted());
    writeText(home() / "disk" / "doc.txt", "on the disk");

    const std::string bindSentence =
        "This is in a folder mounted at " + (home() / "work" / "bound").string() + " from "
        + (home() / "elsewhere").string()
        + " on the same disk, and Corvalinth never makes a Trash inside such a folder, so it was not moved.";
    struct Case {
        fs::path item;
        fs::path root;
        std::string reason; // "" when it moves
    } cases[] = {
        // Outside what was measured, wherever the route makes it appear.
        {home() / "work" / "bound" / "theirs.txt", home() / "work", OwnerCheck::kOutsideRoot},
        // Inside it, but a trash made at the bind mount would land in the
        // bound folder: refused, saying why.
        {home() / "work" / "bound" / "theirs.txt", home(), bindSentence},
        // Already in the Trash, however it is reached.
        {home() / "work" / "trash-view" / "old.txt", home(), Trash::kAlreadyInTrash},
    };
    for (const auto& c : cases) {
        auto outcome = Trash::move({measured(c.item, c.root)});
        ASSERT_EQ(outcome.failed.size(), 1u) << c.item;
        EXPECT_EQ(outcome.failed[0].reason, c.reason) << c.item << " under " << c.root;
        EXPECT_TRUE(fs::exists(c.item)) << c.item;
    }
    EXPECT_FALSE(fs::exists(home() / "elsewhere" / can()));
    EXPECT_EQ(readAll(trashFiles() / "old.txt"), "already trashed");

    // A whole disk seen through a second mount goes to that disk's own
    // trash at its top, which both mounts show.
    auto outcome = Trash::move({measured(home() / "work" / "disk-view" / "doc.txt", home())});
    ASSERT_EQ(outcome.moved.size(), 1u) << outcome.failed[0].reason;
    EXPECT_EQ(readAll(home() / "disk" / can() / "files" / "doc.txt"), "on the disk");
}

TEST_F(TrashBindMountTest, TheRealLocationOfABoundFolderIsItsPlaceOnItsDisk)
{
    TempFolder system("/var/tmp");
    ASSERT_FALSE(system.path().empty());
    fs::create_directories(system.path() / "inner");
    fs::create_directories(home() / "bound");
    BindMount bind(system.path(), home() / "bound");
    if (!bind.mounted())
        GTEST_SKIP() << "cannot bind-mount here (needs root)";

    auto through = corvalinth::platform::realLocationOf((home() / "bound" / "inner").string());
    ASSERT_TRUE(through);
    EXPECT_EQ(through->path, (system.path() / "inner").string());
    EXPECT_EQ(through->seen, (home() / "bound" / "inner").string());
    EXPECT_TRUE(through->onBindOfPart);
    auto direct = corvalinth::platform::realLocationOf((system.path() / "inner").string());
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->path, (system.path() / "inner").string());
    EXPECT_FALSE(direct->onBindOfPart);
}

} // namespace
