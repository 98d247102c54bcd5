/*
 * Tests the search for cache folders in a home directory, first its path helpers on plain strings,
 * then whole passes over a temporary home. A pass gathers candidates from the XDG cache folder,
 * the Flatpak app folders and the configuration folder, and drops links, excluded locations,
 * profile data and empty folders. What is left comes back largest first. Folders that cannot be
 * listed go into a Coverage object the caller may pass, and a cancel callback can stop the pass.
 */
#include "cleanup/junk/cache_discovery.h"
#include "cleanup/junk/junk_catalogue.h"
#include "storage/trash/trash.h"
#include "tests/support/run_as.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

TEST(CacheDiscoveryPaths, NormalizedAndIsInside)
{
    EXPECT_EQ(CacheDiscovery::normalized("/"), "/");
    EXPECT_EQ(CacheDiscovery::normalized("/a/b/"), "/a/b");
    // Empty and "." components vanish and ".." removes the component before it, so a, b, c, "..",
    // d leaves /a/b/d. At the root there is nothing to remove, so "/.." stays "/".
    EXPECT_EQ(CacheDiscovery::normalized("/a//b/./c/../d///"), "/a/b/d");
    EXPECT_EQ(CacheDiscovery::normalized("/.."), "/");

    // The relation runs both ways: a path counts when it lies in a root and also when a root lies
    // in it, since removing the parent would take the root along. Names are compared whole, and
    // the slash that ends the second root makes no difference.
    const std::vector<std::string> roots = {"/h/.cache/Vendor/Tool", "/h/.gradle/caches/"};
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"/h/.cache/Vendor", true},         // contains a root
        {"/h/.cache/Vendor/Tool", true},    // equals one
        {"/h/.cache/Vendor/Tool/x/", true}, // lies inside one
        {"/h/.gradle", true},
        {"/h/.cache/VendorX", false}, // a longer name is not inside
        {"/h/.cache/Vendor/Toolbox", false},
        {"/h/.cache", true},
        {"/h/.cachex", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CacheDiscovery::isInside(c.path, roots), c.inside) << c.path;
}

TEST(CacheDiscoveryPaths, OwnerGuessAndProfileData)
{
    // A name counts as an owner only with at least three non-empty parts between dots. A last part
    // of log or txt rules it out, and that comparison is case-sensitive, so org.sample.Editor.LOG
    // is still accepted.
    struct Case {
        const char* name;
        std::optional<std::string> owner;
    } cases[] = {
        {"org.sample.Editor", "org.sample.Editor"},
        {"Homebrew", std::nullopt},
        {"org..sample", std::nullopt},
        {".org.sample", std::nullopt},
        {"org.sample.", std::nullopt},
        {"org.sample", std::nullopt},
        {"org.sample.Editor.log", std::nullopt},
        {"org.sample.Editor.txt", std::nullopt},
        {"org.sample.Editor.LOG", "org.sample.Editor.LOG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CacheDiscovery::bundleIdentifier(c.name), c.owner) << c.name;

    // One whole component anywhere in the path is enough, the last one included, and case matters.
    EXPECT_TRUE(CacheDiscovery::holdsProfileData("/h/.config/Vendor/Default/IndexedDB/x"));
    EXPECT_TRUE(CacheDiscovery::holdsProfileData("/h/.config/Vendor/Service Worker"));
    EXPECT_FALSE(CacheDiscovery::holdsProfileData("/h/.config/Vendor/indexeddb"));
    EXPECT_EQ(CacheDiscovery::profileDataNames().size(), 13u);

    const auto now = static_cast<std::int64_t>(::time(nullptr));
    EXPECT_EQ(CacheDiscovery::daysSince(0), std::nullopt);
    EXPECT_EQ(CacheDiscovery::daysSince(-1), std::nullopt);
    // 100,000 seconds ahead is more than a day, so dividing by 86,400 would give -1; a time in the
    // future is reported as 0 days instead. Zero and negative times give no value at all.
    EXPECT_EQ(CacheDiscovery::daysSince(now + 100'000), 0);
    EXPECT_EQ(CacheDiscovery::daysSince(now - 86'400 * 3 - 60), 3);
}

TEST(CacheDiscoveryPaths, RemoveNestedKeepsTheOutermost)
{
    auto cand = [](std::string path, std::int64_t size) {
        CacheDiscovery::Candidate c;
        c.path = std::move(path);
        c.size = size;
        return c;
    };
    // /h/x has two components, /h/a/b, /h/a/bc and /h/a/b/ have three, and /h/a/b/c has four.
    // Going from the fewest, /h/a/b is kept, which drops its repeat with the trailing slash and
    // the folder c below it. /h/a/bc stays because bc is a different component from b.
    auto kept = CacheDiscovery::removeNested(
        {cand("/h/a/b/c", 1), cand("/h/a/b", 2), cand("/h/a/bc", 3), cand("/h/a/b/", 4), cand("/h/x", 5)});
    ASSERT_EQ(kept.size(), 3u);
    // Fewest components first, equal counts in the order given.
    EXPECT_EQ(kept[0].path, "/h/x");
    EXPECT_EQ(kept[1].path, "/h/a/b");
    EXPECT_EQ(kept[2].path, "/h/a/bc");
}

class CacheDiscoveryTest : public TempHomeTest {
protected:
    std::string h() const { return home().string(); }
    std::vector<CacheDiscovery::Candidate> discover(const std::vector<std::string>& excluding = {},
                                                    CacheDiscovery::Coverage* coverage = nullptr)
    {
        return CacheDiscovery::discover(h(), excluding, coverage, {}, [] { return false; });
    }
    // The result points into the list, so it is valid only while that vector lives unchanged. Null
    // means the path was not found.
    static const CacheDiscovery::Candidate* find(const std::vector<CacheDiscovery::Candidate>& list,
                                                 const std::string& path)
    {
        for (const auto& c : list)
            if (c.path == path)
                return &c;
        return nullptr;
    }
};

TEST_F(CacheDiscoveryTest, EntriesAreSortedWithoutDsStore)
{
    writeText(cacheHome() / "b/x", "x");
    writeText(cacheHome() / "a/x", "x");
    writeText(cacheHome() / ".DS_Store", "x");
    EXPECT_EQ(CacheDiscovery::entries(cacheHome().string(), nullptr), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(CacheDiscovery::entries((home() / "missing").string(), nullptr).empty());
}

TEST_F(CacheDiscoveryTest, FindsXdgFlatpakAndChromiumCachesWithOwnersAndReasons)
{
    writeFile(cacheHome() / "org.sample.Editor/blob", 20'000);
    writeFile(cacheHome() / "Homebrew2/blob", 30'000);
    writeFile(home() / ".var/app/org.gnome.Maps/cache/tiles/t1", 40'000);
    writeFile(home() / ".var/app/Tool/cache/x/y", 8'000);
    writeFile(configHome() / "Vendor/Code Cache/js/a", 12'000);
    writeFile(configHome() / "Vendor/App/GPUCache/b", 12'000);
    writeFile(configHome() / "Vendor/App/Profile/Code Cache/c", 12'000); // too deep: not looked for
    writeFile(configHome() / "Vendor/Default/IndexedDB/GPUCache/d", 12'000);
    writeFile(home() / ".var/app/com.example.Browser/config/example/Default/GPUCache/e", 12'000);
    writeFile(cacheHome() / "empty-files/zero", 0);
    fs::create_directories(cacheHome() / "empty");

    auto found = discover();
    const std::string c = cacheHome().string();
    const auto* editor = find(found, c + "/org.sample.Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->owner, "org.sample.Editor");
    EXPECT_EQ(editor->name, "org.sample.Editor");
    EXPECT_EQ(editor->reason, "the XDG cache directory, for data tools can rebuild");
    // Sizes are allocated bytes, not file lengths, so the expected value is measured on disk
    // rather than taken from the 20,000 written.
    EXPECT_EQ(editor->size, corvalinth::testing::findAllocatedTotal(c + "/org.sample.Editor").bytes);
    EXPECT_TRUE(editor->identity.has_value());
    EXPECT_EQ(editor->daysSinceTouched, 0);

    const auto* brew = find(found, c + "/Homebrew2");
    ASSERT_NE(brew, nullptr);
    EXPECT_FALSE(brew->owner.has_value());

    // Inside a sandboxed app the candidates are the entries of its cache folder, here tiles, and
    // not the cache folder itself.
    const auto* maps = find(found, h() + "/.var/app/org.gnome.Maps/cache/tiles");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->owner, "org.gnome.Maps");
    EXPECT_EQ(maps->reason, "cache of the sandboxed app org.gnome.Maps");
    // The container's name is the owner even when it does not look like an id.
    const auto* tool = find(found, h() + "/.var/app/Tool/cache/x");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->owner, "Tool");

    const std::string cfg = configHome().string();
    const auto* code = find(found, cfg + "/Vendor/Code Cache");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->name, "Vendor — Code Cache");
    EXPECT_EQ(code->reason, "Chromium rebuilds this on next launch");
    EXPECT_FALSE(code->owner.has_value());
    const auto* gpu = find(found, cfg + "/Vendor/App/GPUCache");
    ASSERT_NE(gpu, nullptr);
    // The name joins the first folder below the configuration folder with the cache folder's own
    // name, so App in between does not appear.
    EXPECT_EQ(gpu->name, "Vendor — GPUCache");
    EXPECT_EQ(find(found, cfg + "/Vendor/App/Profile/Code Cache"), nullptr);
    EXPECT_EQ(find(found, cfg + "/Vendor/Default/IndexedDB/GPUCache"), nullptr);
    const auto* flatpakGpu = find(found, h() + "/.var/app/com.example.Browser/config/example/Default/GPUCache");
    ASSERT_NE(flatpakGpu, nullptr);
    EXPECT_EQ(flatpakGpu->owner, "com.example.Browser");

    // Zero bytes is never a candidate.
    EXPECT_EQ(find(found, c + "/empty"), nullptr);
    EXPECT_EQ(find(found, c + "/empty-files"), nullptr);
    // Largest first.
    for (std::size_t i = 1; i < found.size(); ++i)
        EXPECT_GE(found[i - 1].size, found[i].size);
}

TEST_F(CacheDiscoveryTest, LinksExclusionsAndProfileDataAreDropped)
{
    writeFile(home() / "real/big/blob", 20'000);
    fs::create_directory_symlink(home() / "real/big", cacheHome() / "linked");
    writeFile(home() / "real/app/cache/inner/blob", 20'000);
    fs::create_directories(home() / ".var/app");
    fs::create_directory_symlink(home() / "real/app", home() / ".var/app/org.linked.App");
    writeFile(cacheHome() / "Vendor/Tool/blob", 20'000);
    writeFile(cacheHome() / "Vendor/Other/blob", 20'000);
    writeFile(cacheHome() / "IndexedDB/blob", 20'000);
    writeFile(cacheHome() / "kept/blob", 20'000);
    // A folder that resolves into an excluded location by another route.
    writeFile(home() / "excluded-target/blob", 20'000);

    // Excluding Vendor/Tool drops the whole Vendor entry, Vendor/Other included, because the
    // candidate is Vendor and it contains an excluded path.
    const std::vector<std::string> excluding = {cacheHome().string() + "/Vendor/Tool",
                                                (home() / "excluded-target").string()};
    auto found = discover(excluding);
    ASSERT_EQ(found.size(), 1u) << found[0].path;
    EXPECT_EQ(found[0].path, cacheHome().string() + "/kept");
}

TEST_F(CacheDiscoveryTest, EqualSizesKeepTheOrderFoundAndCancellationStops)
{
    writeFile(cacheHome() / "b-second/blob", 8'192);
    writeFile(cacheHome() / "a-first/blob", 8'192);
    writeFile(configHome() / "A/GPUCache/blob", 8'192);
    // All three files are 8,192 bytes, so size cannot order them. The order is that of discovery:
    // the cache folder's entries by name, although b-second was written first, then the
    // configuration folder.
    auto found = discover();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(fs::path(found[0].path).filename(), "a-first");
    EXPECT_EQ(fs::path(found[1].path).filename(), "b-second");
    EXPECT_EQ(fs::path(found[2].path).filename(), "GPUCache");

    std::vector<std::string> said;
    // The cancel check says stop from its first call, so the pass must end with no candidates and
    // before reporting any progress.
    auto none = CacheDiscovery::discover(
        h(), {}, nullptr, [&](const std::string& s) { said.push_back(s); }, [] { return true; });
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(said.empty());
}

TEST_F(CacheDiscoveryTest, UnlistableFoldersAreRecordedInCoverage)
{
    // Permission bits do not stop root, so the pass runs as another user.
    auto user = corvalinth::testing::unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user to run as";
    writeFile(home() / ".var/app/org.locked.App/cache/x/blob", 8'192);
    writeFile(cacheHome() / "open/blob", 8'192);
    // The other user must be able to pass through the temporary home, or the pass would fail there
    // and never reach the locked folder.
    fs::permissions(home(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec);
    const std::string locked = h() + "/.var/app/org.locked.App/cache";
    // As root, mode 0700 is enough to shut out the other user. Without root the pass may run as
    // the folder's owner, whom 0700 would let in, so no bits are left.
    ASSERT_EQ(chmod(locked.c_str(), geteuid() == 0 ? 0700 : 0), 0);
    // Success is handed back as a number: 0 when both facts hold, 1 when not, and -1 when the user
    // could not be changed.
    const int status = corvalinth::testing::runAs(*user, [&] {
        CacheDiscovery::Coverage coverage;
        auto found = discover({}, &coverage);
        const bool recorded = coverage.copyRoots() == std::vector<std::string>{locked};
        const bool openFound = found.size() == 1 && found[0].path == cacheHome().string() + "/open";
        return recorded && openFound ? 0 : 1;
    });
    if (status == -1)
        GTEST_SKIP() << "could not drop privileges";
    EXPECT_EQ(status, 0);
    chmod(locked.c_str(), 0755);

    // The Flatpak folder itself is read once for both of its locations, so
    // an unlistable one is recorded once.
    const std::string apps = h() + "/.var/app";
    ASSERT_EQ(chmod(apps.c_str(), geteuid() == 0 ? 0700 : 0), 0);
    const int again = corvalinth::testing::runAs(*user, [&] {
        CacheDiscovery::Coverage coverage;
        discover({}, &coverage);
        // Comparing with a list of exactly one path also fails if the folder was recorded twice.
        return coverage.copyRoots() == std::vector<std::string>{apps} ? 0 : 1;
    });
    EXPECT_EQ(again, 0);
    chmod(apps.c_str(), 0755);
}
