/*
 * Runs the developer-junk scanner over generated home folders and checks its result. A run
 * measures the catalogue's locations, then searches for node_modules folders; a deep run goes on
 * to discovered caches and items to review. One fixture builder lays out a home with something to
 * find, and several tests reuse it to show what a deep scan returns, that it changes no file and
 * how much survives a cancel. Others build small homes with links, a moved configuration folder or
 * a very large number of files.
 */
#include "cleanup/junk/dev_junk_scanner.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::allocateFile;
using corvalinth::testing::createEmptyFiles;
using corvalinth::testing::findAllocatedTotal;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// Gives a pointer into the list, so the list must outlive it. Null means no finding has the id,
// which the deep scan test uses to show that a row is absent.
const JunkFinding* byID(const std::vector<JunkFinding>& list, const std::string& id)
{
    for (const auto& f : list)
        if (f.id == id)
            return &f;
    return nullptr;
}

// Every entry below `root` with its type, sizes, times and inode, read
// without changing any access time (folders opened with O_NOATIME).
std::map<std::string, std::string> fullListing(const std::string& root)
{
    std::map<std::string, std::string> out;
    std::vector<std::string> stack{root};
    // The change time catches edits to a file's metadata even when its size and modification time
    // are put back, and the nanoseconds tell apart two events within one second.
    auto describe = [](const struct stat& st) {
        return std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_blocks) + " "
               + std::to_string(st.st_ino) + " m" + std::to_string(st.st_mtim.tv_sec) + "."
               + std::to_string(st.st_mtim.tv_nsec) + " a" + std::to_string(st.st_atim.tv_sec) + "."
               + std::to_string(st.st_atim.tv_nsec) + " c" + std::to_string(st.st_ctim.tv_sec) + "."
               + std::to_string(st.st_ctim.tv_nsec);
    };
    while (!stack.empty()) {
        std::string folder = stack.back();
        stack.pop_back();
        // O_NOATIME keeps the listing from disturbing the very times it records. Linux grants it
        // only to the folder's owner or a privileged process; where opening fails, the folder's
        // contents are left out.
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOATIME);
        if (fd < 0)
            continue;
        // From here the stream owns the descriptor, so closedir closes both.
        DIR* dir = fdopendir(fd);
        while (dirent* e = readdir(dir)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
                continue;
            struct stat st {};
            // Links are described as themselves and not followed, so only real folders are pushed
            // and a link back up the tree cannot cause a loop.
            if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const std::string path = folder + "/" + e->d_name;
            out[path] = describe(st);
            if (S_ISDIR(st.st_mode))
                stack.push_back(path);
        }
        closedir(dir);
    }
    return out;
}

} // namespace

class DevJunkScannerTest : public TempHomeTest {
protected:
    std::string h() const { return home().string(); }

    // A home folder with catalogue rows, projects, discovered caches and a
    // review candidate, all small on disk.
    void generateFixture()
    {
        writeFile(home() / ".gradle/caches/modules-2/a.jar", 70'000, 1);
        writeFile(home() / ".gradle/caches/modules-2/b.jar", 1'234, 2);
        // A second name for the same inode, so the size check also covers hard links.
        fs::create_hard_link(home() / ".gradle/caches/modules-2/a.jar", home() / ".gradle/caches/a-again.jar");
        // Equal sizes for pip and uv give the sort a tie, which the deep scan test relies on.
        writeFile(cacheHome() / "pip/http/x", 8'192, 3);
        writeFile(cacheHome() / "uv/archive/y", 8'192, 4);
        writeFile(configHome() / "Code/CachedData/abc/data.bin", 20'000, 5);
        writeText(configHome() / "Code/CachedData/abc/app.lic", "licence");
        writeFile(cacheHome() / "thumbnails/normal/t.png", 3'000, 6);
        fs::create_directories(home() / ".npm/_cacache"); // exists, holds nothing
        writeText(home() / "web/shop/package.json", "{}");
        allocateFile(home() / "web/shop/node_modules/react/blob", 11'000'000);
        allocateFile(cacheHome() / "org.sample.Editor/blob", 50'000'000);
        allocateFile(cacheHome() / "org.absent.Tool/blob", 50'000'000);
        allocateFile(cacheHome() / "com.apple.Thing/blob", 50'000'000);
        allocateFile(cacheHome() / "nameless/blob", 50'000'000);
        // Below the 50,000,000 bytes a discovered cache needs to be reported, while the four above
        // reach it.
        allocateFile(cacheHome() / "smallish/blob", 40'000'000);
        writeFile(configHome() / "Vendor/GPUCache/g", 4'096, 7);
        // org.sample.Editor is installed (it provides a D-Bus service).
        writeText(dataHome() / "dbus-1/services/org.sample.Editor.service",
                  "[D-BUS Service]\nName=org.sample.Editor\nExec=/bin/true\n");
    }
};

TEST_F(DevJunkScannerTest, EmptyHomeGivesTheEmptyResult)
{
    DevJunkScanner scanner(h());
    std::vector<std::string> said;
    auto r = scanner.run(false, [&](const std::string& s) { said.push_back(s); });
    EXPECT_TRUE(r.findings.empty());
    EXPECT_TRUE(r.nodeModules.empty());
    EXPECT_TRUE(r.nodeModulesSearchWasComplete);
    EXPECT_TRUE(r.candidates.empty());
    EXPECT_TRUE(r.reviewItems.empty());
    EXPECT_FALSE(r.searchedByConvention);
    EXPECT_TRUE(r.unreadableRoots.empty());
    // Every row's title is reported, in catalogue order, present or not.
    ASSERT_EQ(said.size(), 54u);
    for (std::size_t i = 0; i < said.size(); ++i)
        EXPECT_EQ(said[i], JunkEntry::catalogue()[i].title);
}

TEST_F(DevJunkScannerTest, DeepScanOfAGeneratedHome)
{
    generateFixture();
    DevJunkScanner scanner(h());
    std::vector<std::string> said;
    // scan returns a future while the work goes on; get waits for the result, so the progress list
    // is complete before it is read.
    auto r = scanner.scan(true, [&](const std::string& s) { said.push_back(s); }).get();

    // Catalogue findings: each measured exactly as find(1) counts its folder.
    ASSERT_EQ(r.findings.size(), 5u);
    for (const auto& f : r.findings) {
        EXPECT_EQ(f.size, findAllocatedTotal(f.path).bytes) << f.id;
        EXPECT_EQ(f.evidence, JunkEvidence::known);
        EXPECT_TRUE(f.removable) << f.id;
        EXPECT_TRUE(f.identity.has_value()) << f.id;
        EXPECT_EQ(f.daysSinceTouched, 0);
        EXPECT_EQ(f.root, h());
    }
    EXPECT_EQ(byID(r.findings, "npm-cache"), nullptr); // exists but holds nothing
    const auto* gradle = byID(r.findings, "gradle-caches");
    ASSERT_NE(gradle, nullptr);
    EXPECT_EQ(gradle->path, h() + "/.gradle/caches");
    EXPECT_EQ(gradle->owners, std::vector<std::string>{"com.google.android.studio"});
    const auto* vscode = byID(r.findings, "vscode-cacheddata");
    ASSERT_NE(vscode, nullptr);
    EXPECT_EQ(vscode->licences, std::vector<std::string>{h() + "/.config/Code/CachedData/abc/app.lic"});
    // Largest first; pip and uv have equal sizes and keep catalogue order.
    for (std::size_t i = 1; i < r.findings.size(); ++i)
        EXPECT_GE(r.findings[i - 1].size, r.findings[i].size);
    std::vector<std::string> order;
    for (const auto& f : r.findings)
        order.push_back(f.id);
    auto pip = std::find(order.begin(), order.end(), "pip-cache");
    auto uv = std::find(order.begin(), order.end(), "uv-cache");
    ASSERT_EQ(byID(r.findings, "pip-cache")->size, byID(r.findings, "uv-cache")->size);
    // The distance is 1 only if uv comes right after pip, so a swap of the two or a finding
    // between them fails.
    EXPECT_EQ(uv - pip, 1);
    // The safe row holding a licence file is not ticked, so its bytes are
    // not counted as ticked in advance either (the sidebar badge).
    EXPECT_EQ(r.preselectedIDs(), (std::set<std::string>{"quicklook-thumbnails"}));
    EXPECT_EQ(r.preselectedBytes(), byID(r.findings, "quicklook-thumbnails")->size);

    ASSERT_EQ(r.nodeModules.size(), 1u);
    EXPECT_EQ(r.nodeModules[0].path, h() + "/web/shop/node_modules");
    // The package.json holds no name, so shop is the name of the project's folder.
    EXPECT_EQ(r.nodeModules[0].projectName, "shop");
    EXPECT_EQ(r.nodeModules[0].size, findAllocatedTotal(r.nodeModules[0].path).bytes);
    EXPECT_TRUE(r.nodeModulesSearchWasComplete);

    // Discovered caches of at least 50,000,000 bytes; only the one whose
    // owner is installed may be moved.
    ASSERT_EQ(r.candidates.size(), 4u);
    for (const auto& c : r.candidates) {
        EXPECT_EQ(c.size, findAllocatedTotal(c.path).bytes);
        EXPECT_EQ(c.id, "discovered:" + c.path);
        EXPECT_EQ(c.tier, JunkTier::review);
        EXPECT_EQ(c.evidence, JunkEvidence::conventional);
        EXPECT_TRUE(c.tool.empty());
        EXPECT_EQ(c.root, h());
        EXPECT_EQ(c.removable, c.path == h() + "/.cache/org.sample.Editor") << c.path;
        // A reason is given exactly when the cache may not be moved.
        EXPECT_EQ(c.removable, c.notRemovableReason.empty()) << c.path;
    }
    EXPECT_EQ(byID(r.candidates, "discovered:" + h() + "/.cache/nameless")->owners.size(), 0u);
    const auto* editor = byID(r.candidates, "discovered:" + h() + "/.cache/org.sample.Editor");
    EXPECT_EQ(editor->owners, std::vector<std::string>{"org.sample.Editor"});
    // Only the movable cache joins the total. The other three, about 150,000,000 bytes together,
    // are left out although they are listed.
    EXPECT_EQ(r.totalBytes(), [&] {
        std::int64_t t = editor->size + r.nodeModules[0].size;
        for (const auto& f : r.findings)
            t += f.size;
        return t;
    }());

    EXPECT_TRUE(r.reviewItems.empty());
    EXPECT_TRUE(r.searchedByConvention);
    EXPECT_TRUE(r.unreadableRoots.empty());

    // Progress: the titles, the project, discovery's names, the review steps.
    EXPECT_EQ(said.front(), "Xcode DerivedData");
    EXPECT_NE(std::find(said.begin(), said.end(), "shop"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "org.sample.Editor"), said.end());
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // list.
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(said.end() - 3, said.end()),
              (std::vector<std::string>{"device backups", "large folders", "Downloads"}));
}

TEST_F(DevJunkScannerTest, TheFinderWritesNothing)
{
    generateFixture();
    allocateFile(home() / "Downloads/old.iso", 600'000);
    // Sets both the access and the modification time to 1,000,000 seconds after the epoch, about
    // eleven and a half days, so the download looks long untouched.
    struct timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
    utimensat(AT_FDCWD, (home() / "Downloads/old.iso").c_str(), old, 0);
    // Let a changed access time show up as a different value.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto before = fullListing(h());
    DevJunkScanner scanner(h());
    auto r = scanner.run(true, {});
    // A scan that found nothing could pass the comparison without having read much, so a result is
    // required.
    EXPECT_FALSE(r.findings.empty());
    const auto after = fullListing(h());
    // Equal counts, together with every earlier path still being present, mean that nothing was
    // added, removed or renamed.
    EXPECT_EQ(before.size(), after.size());
    for (const auto& [path, facts] : before) {
        auto it = after.find(path);
        ASSERT_NE(it, after.end()) << path;
        EXPECT_EQ(it->second, facts) << path;
    }
}

TEST_F(DevJunkScannerTest, ALinkedGradleFolderIsFoundButNotRemovable)
{
    writeFile(home() / "elsewhere/gradle-home/caches/c.bin", 12'000);
    // The link is .gradle, a parent of the catalogue's folder, while caches itself is a real
    // folder. The scan still measures through the link but marks the finding as not removable.
    fs::create_directory_symlink(home() / "elsewhere/gradle-home", home() / ".gradle");
    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    const auto* gradle = byID(r.findings, "gradle-caches");
    ASSERT_NE(gradle, nullptr);
    EXPECT_FALSE(gradle->removable);
    EXPECT_EQ(gradle->notRemovableReason, DevJunkScanner::kLinkOnRouteReason);
    EXPECT_EQ(gradle->size, findAllocatedTotal(home() / "elsewhere/gradle-home/caches").bytes);
    EXPECT_FALSE(r.preselectedIDs().count("gradle-caches"));
}

// Findings that cannot be moved (here: the cache folder is a link, so every
// route through it passes a link) are shown but left out of both totals.
TEST_F(DevJunkScannerTest, FindingsThatCannotBeMovedCountInNoTotal)
{
    // The folder has to go first, since a symbolic link cannot be created where something already
    // exists.
    fs::remove_all(cacheHome());
    writeFile(home() / "elsewhere/cache/thumbnails/normal/t.png", 30'000, 1); // a safe row
    writeFile(home() / "elsewhere/cache/pip/http/x", 20'000, 2);              // a caution row
    fs::create_directory_symlink(home() / "elsewhere/cache", cacheHome());
    writeFile(home() / ".gradle/caches/c.bin", 12'000, 3); // the control: movable

    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    ASSERT_EQ(r.findings.size(), 3u);
    for (const char* id : {"quicklook-thumbnails", "pip-cache"}) {
        const auto* f = byID(r.findings, id);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_FALSE(f->removable) << id;
        EXPECT_EQ(f->notRemovableReason, DevJunkScanner::kLinkOnRouteReason) << id;
        EXPECT_GT(f->size, 0) << id;
    }
    const auto* gradle = byID(r.findings, "gradle-caches");
    ASSERT_NE(gradle, nullptr);
    EXPECT_TRUE(gradle->removable);
    // The thumbnails row is preselected when it can be moved, as the deep scan test shows, so here
    // it is the link that keeps it out.
    EXPECT_TRUE(r.preselectedIDs().empty());
    EXPECT_EQ(r.preselectedBytes(), 0);
    EXPECT_EQ(r.totalBytes(), gradle->size);
}

TEST_F(DevJunkScannerTest, ALocationInAMovedXdgFolderIsJudgedFromThatFolder)
{
    corvalinth::testing::TempFolder elsewhere;
    // Set before the scanner is built, so it holds at whichever moment the scanner reads it. The
    // final 1 replaces a value already present.
    setenv("XDG_CONFIG_HOME", (elsewhere.str() + "/config").c_str(), 1);
    writeFile(elsewhere.path() / "config/Code/CachedData/x/y.bin", 9'000);
    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    const auto* vscode = byID(r.findings, "vscode-cacheddata");
    ASSERT_NE(vscode, nullptr);
    EXPECT_EQ(vscode->path, elsewhere.str() + "/config/Code/CachedData");
    // The root is the moved configuration folder and not the home, which does not contain the
    // location.
    EXPECT_EQ(vscode->root, elsewhere.str() + "/config");
    EXPECT_TRUE(vscode->removable);
    EXPECT_EQ(vscode->size, findAllocatedTotal(vscode->path).bytes);
}

TEST_F(DevJunkScannerTest, ANodeModulesFolderOfAnEditorExtensionIsNotFound)
{
    writeText(home() / ".vscode-server/extensions/x/package.json", "{}");
    // The same shape as web/shop in the fixture, a package.json beside 11,000,000 bytes of
    // node_modules, which is found there. Here the location decides, and passing over it does not
    // make the search incomplete.
    allocateFile(home() / ".vscode-server/extensions/x/node_modules/dep/blob", 11'000'000);
    DevJunkScanner scanner(h());
    auto r = scanner.run(false, {});
    EXPECT_TRUE(r.nodeModules.empty());
    EXPECT_TRUE(r.nodeModulesSearchWasComplete);
}

TEST_F(DevJunkScannerTest, CancelledBeforeTheDeepPart)
{
    generateFixture();
    DevJunkScanner scanner(h());
    // Cancel while the node_modules search runs.
    auto r = scanner.run(true, [&](const std::string& s) {
        // The project's name is reported while the search is still running, so cancelling from the
        // callback lands at a known point without any timing.
        if (s == "shop")
            scanner.cancel();
    });
    // The catalogue was measured before the search began, so its five findings survive the cancel,
    // while the stages after the search leave their lists empty.
    EXPECT_EQ(r.findings.size(), 5u);
    EXPECT_FALSE(r.nodeModulesSearchWasComplete);
    EXPECT_TRUE(r.candidates.empty());
    EXPECT_TRUE(r.reviewItems.empty());
    EXPECT_TRUE(r.unreadableRoots.empty());
    EXPECT_FALSE(r.searchedByConvention);
}

TEST_F(DevJunkScannerTest, CancellingADeepScanReturnsPromptly)
{
    // About 200,000 entries, in a catalogue location and a discovered cache.
    for (int d = 0; d < 100; ++d) {
        // Two trees of 100 folders with 1,000 files each, 200,000 files in all, give the walk
        // enough work for a cancel after 100 ms to catch it under way.
        createEmptyFiles(cacheHome() / "pip/d" / std::to_string(d), 1'000);
        createEmptyFiles(cacheHome() / "bigtool/d" / std::to_string(d), 1'000);
    }
    DevJunkScanner scanner(h());
    auto future = scanner.scan(true, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    scanner.cancel();
    // Only a hang reaches this bound; that the walk stopped where it was,
    // rather than running to its end, is what the result says.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // get would block for as long as the scan ran, so it is called only once the bounded wait has
    // reported the result ready.
    auto r = future.get();
    // A deep scan that completes sets this flag, so false shows that the cancel took effect.
    EXPECT_FALSE(r.searchedByConvention);
}
