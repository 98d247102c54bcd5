// What the developer-cache finder promises: bytes a move would really free,
// and nothing the move would refuse or that belongs to an installed program.
#include "cleanup/junk/dev_junk_scanner.h"
#include "cleanup/junk/junk_move_limits.h"
#include "platform/user_accounts.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::setModifiedTime;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::TmpfsMount;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

const JunkFinding* byID(const std::vector<JunkFinding>& list, const std::string& id)
{
    for (const auto& f : list)
        if (f.id == id)
            return &f;
    return nullptr;
}

const NodeModulesFinding* folderAt(const std::vector<NodeModulesFinding>& list, const fs::path& path)
{
    for (const auto& n : list)
        if (n.path == path.string())
            return &n;
    return nullptr;
}

std::int64_t daysAgo(int days)
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return now - std::int64_t(days) * 86'400;
}

// Sets every entry below `root`, and root, to `days` ago.
void ageTree(const fs::path& root, int days)
{
    std::vector<fs::path> entries;
    for (const auto& e : fs::recursive_directory_iterator(root))
        entries.push_back(e.path());
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        setModifiedTime(*it, daysAgo(days));
    setModifiedTime(root, daysAgo(days));
}

} // namespace

class JunkWhatFreesTest : public TempHomeTest {
protected:
    std::string h() const { return home().string(); }

    // An idle project whose node_modules is larger than the finder's floor.
    fs::path idleProject(const std::string& name)
    {
        const fs::path project = home() / "code" / name;
        writeText(project / "package.json", "{}");
        writeFile(project / "node_modules/pkg/index.js", 11'000'000, 7);
        return project;
    }
};

// A pnpm-style store hard-linked into an idle project's node_modules: both
// are listed, neither counts the shared bytes as freeable, and both rows
// know why.
TEST_F(JunkWhatFreesTest, FilesSharedThroughHardLinksFreeNothing)
{
    const fs::path store = dataHome() / "pnpm/store/v3/files";
    const fs::path project = home() / "code/idle";
    writeText(project / "package.json", "{}");
    for (int i = 0; i < 4; ++i) {
        writeFile(store / ("blob" + std::to_string(i)), 3'000'000, 10 + i);
        fs::create_directories(project / "node_modules/pkg");
        fs::create_hard_link(store / ("blob" + std::to_string(i)),
                             project / "node_modules/pkg" / ("f" + std::to_string(i) + ".js"));
    }
    ageTree(project, 200);
    // A control the user can free: an unshared safe cache.
    writeFile(cacheHome() / "thumbnails/normal/a.png", 40'000, 3);

    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    const auto* pnpm = byID(r.findings, "pnpm-store");
    ASSERT_NE(pnpm, nullptr);
    EXPECT_GE(pnpm->size, 12'000'000);
    EXPECT_EQ(pnpm->linkedOutside, pnpm->size);
    EXPECT_EQ(pnpm->freeable(), 0);
    ASSERT_EQ(r.nodeModules.size(), 1u);
    const auto& folder = r.nodeModules[0];
    EXPECT_TRUE(folder.isIdle());
    EXPECT_EQ(folder.linkedOutside, folder.size);
    EXPECT_EQ(folder.freeable(), 0);

    const auto* thumbnails = byID(r.findings, "quicklook-thumbnails");
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_EQ(thumbnails->linkedOutside, 0);
    EXPECT_EQ(r.preselectedBytes(), thumbnails->size);
    EXPECT_EQ(r.totalBytes(), thumbnails->size);

    // Once the project is gone, the store's files are its own again.
    fs::remove_all(project / "node_modules");
    DevJunkScanner again(h());
    auto after = again.run(false, {});
    const auto* alone = byID(after.findings, "pnpm-store");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->linkedOutside, 0);
    EXPECT_EQ(after.totalBytes(), alone->size + thumbnails->size);
}

// A cache that is a mount point (a tmpfs on the Cargo registry) would be
// refused by the move, so it is found but counts in no total. Mounting
// needs root.
TEST_F(JunkWhatFreesTest, AMountedCacheIsShownButCountsInNoTotal)
{
    const fs::path registry = home() / ".cargo/registry";
    fs::create_directories(registry);
    TmpfsMount tmpfs(registry, "16m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    writeFile(registry / "cache/crate.crate", 2'000'000, 5);
    // And one mounted inside a cache folder.
    const fs::path gradle = home() / ".gradle/caches";
    writeFile(gradle / "modules/a.jar", 100'000, 6);
    fs::create_directories(gradle / "mounted");
    TmpfsMount inner(gradle / "mounted", "4m");
    ASSERT_TRUE(inner.mounted());

    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    const auto* cargo = byID(r.findings, "cargo-registry");
    ASSERT_NE(cargo, nullptr);
    EXPECT_GT(cargo->size, 0);
    EXPECT_FALSE(cargo->removable);
    EXPECT_EQ(cargo->notRemovableReason, kMountedOnReason);
    const auto* caches = byID(r.findings, "gradle-caches");
    ASSERT_NE(caches, nullptr);
    EXPECT_FALSE(caches->removable);
    EXPECT_EQ(caches->notRemovableReason, mountedInsideReason((gradle / "mounted").string()));
    EXPECT_EQ(r.totalBytes(), 0);
    EXPECT_EQ(r.preselectedBytes(), 0);
}

// Another user's files in a cache (root ran a build in the user's home, or
// the user runs the program as root over someone's home) are never ticked:
// the row names the owner.
TEST_F(JunkWhatFreesTest, ACacheHoldingAnotherUsersFilesIsNeverTicked)
{
    writeFile(cacheHome() / "thumbnails/normal/mine.png", 40'000, 1);
    writeFile(cacheHome() / "thumbnails/normal/theirs.png", 40'000, 2);
    const unsigned other = geteuid() == 0 ? 65534u : 0u;
    if (lchown((cacheHome() / "thumbnails/normal/theirs.png").c_str(), other, other) != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const fs::path project = idleProject("shared");
    ageTree(project, 200);
    if (lchown((project / "node_modules/pkg/index.js").c_str(), other, other) != 0)
        GTEST_SKIP() << "giving a file to another user needs root";

    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    const auto* thumbnails = byID(r.findings, "quicklook-thumbnails");
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_FALSE(thumbnails->removable);
    EXPECT_EQ(thumbnails->notRemovableReason, otherUserReason(other));
    EXPECT_NE(thumbnails->notRemovableReason.find("(" + platform::userName(other) + ")"), std::string::npos);
    ASSERT_EQ(r.nodeModules.size(), 1u);
    EXPECT_FALSE(r.nodeModules[0].removable);
    EXPECT_EQ(r.nodeModules[0].notRemovableReason, otherUserReason(other));
    EXPECT_TRUE(r.preselectedIDs().empty());
    EXPECT_EQ(r.preselectedBytes(), 0);
    EXPECT_EQ(r.totalBytes(), 0);
}

// Nothing inside an installed program's own folder is developer junk: an
// editor unpacked into ~/Apps with a desktop entry running it keeps its
// node_modules, however old. A project elsewhere stays offered, and the
// same editor folder without an entry (and without the resource packs that
// would make it an unpacked app by what it holds) is just a project.
TEST_F(JunkWhatFreesTest, AnInstalledProgramsOwnFolderAndAWinePrefixAreNotJunk)
{
    const fs::path editor = home() / "Apps/editor";
    writeFile(editor / "code", 2'000, 1);
    fs::permissions(editor / "code", fs::perms::owner_all);
    writeText(editor / "resources/app/package.json", "{}");
    writeFile(editor / "resources/app/node_modules/lib/index.js", 11'000'000, 2);
    ageTree(editor, 180);
    const fs::path prefix = home() / "Games/solitaire";
    fs::create_directories(prefix / "drive_c/windows/system32");
    writeText(prefix / "drive_c/Program Files/game/package.json", "{}");
    writeFile(prefix / "drive_c/Program Files/game/node_modules/ui/index.js", 11'000'000, 3);
    ageTree(prefix, 180);
    const fs::path project = idleProject("old");
    ageTree(project, 180);

    {
        DevJunkScanner scanner(h());
        auto [found, complete] = scanner.findNodeModules({});
        EXPECT_NE(folderAt(found, editor / "resources/app/node_modules"), nullptr)
            << "without an entry or resource packs the editor folder is a project like any other";
        EXPECT_EQ(folderAt(found, prefix / "drive_c/Program Files/game/node_modules"), nullptr);
        EXPECT_NE(folderAt(found, project / "node_modules"), nullptr);
    }

    writeText(dataHome() / "applications/editor.desktop",
              desktopEntryText("Editor", (editor / "code").string()));
    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    EXPECT_EQ(folderAt(r.nodeModules, editor / "resources/app/node_modules"), nullptr);
    EXPECT_EQ(folderAt(r.nodeModules, prefix / "drive_c/Program Files/game/node_modules"), nullptr);
    ASSERT_NE(folderAt(r.nodeModules, project / "node_modules"), nullptr);
    EXPECT_EQ(r.nodeModules.size(), 1u);
}

// The Go build cache was found only by location, where a folder without an
// installed application owning it is held for review: listed, never
// tickable. It is a cache the toolchain rebuilds, so it is a catalogue row
// the user can tick, and discovery no longer offers it a second time.
TEST_F(JunkWhatFreesTest, TheGoBuildCacheCanBeTicked)
{
    for (int i = 0; i < 6; ++i)
        writeFile(cacheHome() / "go-build" / ("0" + std::to_string(i)) / ("h" + std::to_string(i) + "-d"), 9'000'000,
                  20 + i);
    writeText(cacheHome() / "go-build/README", "This directory holds cached build artifacts from the Go build system.");
    DevJunkScanner scanner(h());
    auto r = scanner.run(true, {});
    const auto* go = byID(r.findings, "go-build");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->path, (cacheHome() / "go-build").string());
    EXPECT_EQ(go->tier, JunkTier::caution);
    EXPECT_TRUE(go->removable) << go->notRemovableReason;
    EXPECT_TRUE(wouldMove(*go));
    for (const auto& c : r.candidates)
        EXPECT_NE(c.path, go->path);
    EXPECT_EQ(r.totalBytes(), go->size);
}
