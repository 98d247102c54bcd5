#include "storage/scan/scanner.h"

#include "platform/xdg_paths.h"
#include "storage/trash/owner_check.h"
#include "storage/history/scan_cache.h"
#include "storage/trash/trash.h"
#include "tests/support/btrfs_volume.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::testing;

namespace {

// Creates a chain of folders with 200-byte names below `base` until the
// full path is longer than PATH_MAX, and a file at the bottom; returns the
// deepest folder's path. Works through folder handles, since the path
// itself is too long for the system calls that take one.
std::string makeDeepChain(const fs::path& base, std::uint64_t fileBytes)
{
    std::string name(200, 'd');
    std::string path = base.string();
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; path.size() <= PATH_MAX + 200; ++level) {
        name[0] = static_cast<char>('a' + level % 26);
        EXPECT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        path += "/" + name;
    }
    int file = ::openat(fd, "bottom.bin", O_WRONLY | O_CREAT, 0644);
    std::string data(fileBytes, 'z');
    EXPECT_EQ(::write(file, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::close(file);
    ::close(fd);
    return path;
}

class ScannerTest : public TempHomeTest {};

} // namespace

// The root size and file count equal find's count of allocated blocks, one
// per device and inode, on a tree with every awkward kind of entry; both
// ways of reaching a folder (through its parent's handle, or from the root
// one name at a time) give the same result.
TEST_F(ScannerTest, TotalsMatchFindOnAwkwardTree)
{
    TempFolder area;
    const fs::path root = area.path() / "tree";
    writeFile(root / "a/one.bin", 50'000);
    writeFile(root / "a/deeper/two.txt", 7'000);
    fs::create_directories(root / "b");
    fs::create_directories(root / "c");
    fs::create_hard_link(root / "a/one.bin", root / "b/link-to-one.bin");
    fs::create_hard_link(root / "a/deeper/two.txt", root / "c/link-to-two.txt");
    writeFile(root / "big/payload.bin", 4'000'000);
    fs::create_directory_symlink(root / "big", root / "a/link-to-big");
    {
        int fd = ::open((root / "sparse.img").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
        ASSERT_EQ(::pwrite(fd, "x", 1, 50'000'000), 1);
        ::close(fd);
    }
    fs::create_directories(root / "empty/nested/emptier");
    fs::create_directories(root / "empty2");
    const fs::path odd = root / nonUtf8Name();
    writeFile(odd / (nonUtf8Name() + ".dat"), 12'345);
    writeFile(root / "recent/movie.mkv", 11'000'000);
    fs::create_directories(root / "chain-base");
    const std::string deep = makeDeepChain(root / "chain-base", 9'000);

    const fs::path mountPoint = root / "mounted";
    fs::create_directories(mountPoint);
    TmpfsMount tmpfs(mountPoint, "8m");
    const bool mounted = tmpfs.mounted();
    if (mounted)
        writeFile(mountPoint / "inside.bin", 1'000'000);

    const FindTotal expected = findAllocatedTotal(root);
    ASSERT_EQ(expected.files, 8); // links counted once, the mounted file not at all

    auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto descriptorsBefore = openDescriptors();
    for (int budget : {-1, 0}) {
        SCOPED_TRACE(budget < 0 ? "folders opened through their parent" : "folders opened from the root");
        auto events = std::make_shared<ScanEventChannel>();
        Scanner scanner(4, 12.0);
        if (budget >= 0)
            scanner.setOpenFolderBudget(budget);
        scanner.scan(root.string(), events);
        ScanEvent last;
        while (auto e = events->next())
            last = std::move(*e);
        ASSERT_EQ(last.kind, ScanEvent::Kind::finished);
        FileNode* top = last.root;
        EXPECT_TRUE(last.isComplete);
        EXPECT_EQ(last.problems, 0);
        EXPECT_EQ(top->size(), expected.bytes);
        EXPECT_EQ(top->storedFileCount(), expected.files);
        EXPECT_EQ(last.progress.filesSeen, expected.files);
        EXPECT_EQ(last.progress.bytesSeen, expected.bytes);

        // Hard links: each file once, under one of its names.
        int linkedNames = (top->find((root / "a/one.bin").string()) != nullptr)
                          + (top->find((root / "b/link-to-one.bin").string()) != nullptr);
        EXPECT_EQ(linkedNames, 1);

        // The link to the big folder is a small file, not a second copy.
        const FileNode* link = top->find((root / "a/link-to-big").string());
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->isDirectory());
        EXPECT_LT(link->size(), 8192);

        const FileNode* sparse = top->find((root / "sparse.img").string());
        ASSERT_NE(sparse, nullptr);
        EXPECT_TRUE(sparse->holdsMoreThanItOccupies());
        // The modification time is recorded (coarsely) for searches by age.
        struct stat sparseStat;
        ASSERT_EQ(::lstat((root / "sparse.img").c_str(), &sparseStat), 0);
        auto range = sparse->modificationTimeRange();
        ASSERT_TRUE(range.has_value());
        EXPECT_LE(range->earliest, sparseStat.st_mtime);
        EXPECT_GT(range->latest, sparseStat.st_mtime);

        // A folder named with bytes that are not UTF-8 is read like any other.
        const FileNode* oddNode = top->find(odd.string());
        ASSERT_NE(oddNode, nullptr);
        EXPECT_FALSE(oddNode->problem().has_value());
        EXPECT_EQ(oddNode->storedFileCount(), 1);

        // Past PATH_MAX the chain is still read.
        const FileNode* bottom = top->find(deep + "/bottom.bin");
        ASSERT_NE(bottom, nullptr);
        EXPECT_GT(bottom->size(), 0);

        const FileNode* empty = top->find((root / "empty/nested/emptier").string());
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->size(), 0);
        EXPECT_FALSE(empty->problem().has_value());

        if (mounted) {
            const FileNode* m = top->find(mountPoint.string());
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->size(), 0);
            EXPECT_TRUE(m->children().empty());
            ASSERT_TRUE(m->problem().has_value());
            EXPECT_EQ(m->problem()->kind, ScanProblem::Kind::otherVolume);
        }

        // A large file created just now is a recent arrival (where the file
        // system records creation times).
        struct statx st;
        ASSERT_EQ(::statx(AT_FDCWD, (root / "recent/movie.mkv").c_str(), 0, STATX_BTIME, &st), 0);
        if (st.stx_mask & STATX_BTIME) {
            auto files = scanner.arrivalFiles();
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(files[0].node->name(), "movie.mkv");
            EXPECT_EQ(top->arrivals().dayCount, top->storedFileCount() - top->arrivals().undated);
        }
    }

    EXPECT_EQ(openDescriptors(), descriptorsBefore) << "every folder handle is closed after the scan";
    if (!mounted)
        std::cout << "[ note ] tmpfs could not be mounted here; the other-volume case was not exercised\n";
    runCommand("rm -rf '" + (root / "chain-base").string() + "'");
}

// An unreadable folder and an entry that cannot be examined are counted as
// problems, and the totals still equal what find sees as the same user.
// Root reads everything, so the scan runs in a child that became `nobody`.
TEST_F(ScannerTest, UnreadableFolderMatchesFindAsUnprivilegedUser)
{
    TempFolder area;
    const fs::path root = area.path() / "tree";
    writeFile(root / "open/file.bin", 30'000);
    writeFile(root / "locked/secret.bin", 80'000);
    writeFile(root / "untraversable/hidden.bin", 20'000);
    fs::permissions(area.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root / "locked", fs::perms::none);
    // Listable but not searchable: the names can be read, the entries not examined.
    fs::permissions(root / "untraversable", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        if (::geteuid() == 0)
            ::_exit(3);
        ScanResult r = scanBlocking(root.string(), 3, 12.0);
        FindTotal f = findAllocatedTotal(root);
        const FileNode* locked = r.root ? r.root->find((root / "locked").string()) : nullptr;
        const FileNode* untrav = r.root ? r.root->find((root / "untraversable").string()) : nullptr;
        long long values[8] = {
            r.root ? r.root->size() : -1,
            r.root ? r.root->storedFileCount() : -1,
            f.bytes,
            f.files,
            r.problems,
            r.progress.skipped,
            locked && locked->problem() ? static_cast<long long>(locked->problem()->kind) : -1,
            untrav && untrav->problem() ? static_cast<long long>(untrav->problem()->kind) : -1,
        };
        ssize_t written = ::write(pipeFds[1], values, sizeof values);
        ::_exit(written == sizeof values ? 0 : 4);
    }
    ::close(pipeFds[1]);
    long long values[8] = {};
    ssize_t got = ::read(pipeFds[0], values, sizeof values);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot drop privileges to nobody here";
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof values));
    EXPECT_EQ(values[0], values[2]) << "root size against find";
    EXPECT_EQ(values[1], values[3]) << "file count against find";
    EXPECT_EQ(values[3], 1);
    EXPECT_EQ(values[4], 2) << "problems";
    EXPECT_EQ(values[5], 2) << "skipped";
    EXPECT_EQ(values[6], static_cast<long long>(ScanProblem::Kind::permissionDenied));
    EXPECT_EQ(values[7], static_cast<long long>(ScanProblem::Kind::permissionDenied));
}

// A GUI owner is woken once per event and once for the finish, and reads
// the events on its own thread.
TEST_F(ScannerTest, ChannelWakesItsReaderForEveryEvent)
{
    TempFolder area;
    writeFile(area.path() / "a/b.bin", 1000);
    auto events = std::make_shared<ScanEventChannel>();
    std::atomic<int> wakeUps{0};
    events->setWakeUp([&] { ++wakeUps; });
    Scanner scanner(2, 12.0);
    scanner.scan(area.str(), events);
    int read = 0;
    while (!events->isDone()) {
        while (events->tryNext())
            ++read;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(read, 2); // at least one progress and the finish
    // The last wake-up runs just after the finish became visible.
    for (int i = 0; i < 200 && wakeUps.load() < read + 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(wakeUps.load(), read + 1);
}

TEST_F(ScannerTest, RootThatCannotBeReadOrIsAFile)
{
    TempFolder area;
    const std::string missing = (area.path() / "does-not-exist").string();
    ScanResult r = scanBlocking(missing, 2, 12.0);
    EXPECT_EQ(r.outcome, ScanResult::Outcome::failed);
    EXPECT_EQ(r.message, "Can't read " + missing);
    EXPECT_EQ(r.progressEvents, 0);

    writeFile(area.path() / "plain.txt", 10);
    r = scanBlocking((area.path() / "plain.txt").string(), 2, 12.0);
    ASSERT_EQ(r.outcome, ScanResult::Outcome::finished);
    EXPECT_TRUE(r.isComplete);
    EXPECT_EQ(r.problems, 1);
    EXPECT_EQ(r.progress.skipped, 1);
    EXPECT_GE(r.progressEvents, 1);
    ASSERT_TRUE(r.root->problem().has_value());
    EXPECT_EQ(*r.root->problem(), ScanProblem::unreadable(20));
}

// The program's own settings file is left out of the listing; the folders of
// the saved scan and the snapshots are not.
TEST_F(ScannerTest, OwnSettingsFileIsHidden)
{
    writeText(fs::path(platform::settingsFile()), "[General]\n");
    writeText(fs::path(platform::settingsFolder()) / "notes.txt", "mine");
    writeText(fs::path(platform::scansFolder()) / "last-scan.json", "{}");
    ScanResult r = scanBlocking(home().string(), 2, 12.0);
    ASSERT_EQ(r.outcome, ScanResult::Outcome::finished);
    EXPECT_EQ(r.root->find(platform::settingsFile()), nullptr);
    EXPECT_NE(r.root->find(platform::settingsFolder() + "/notes.txt"), nullptr);
    EXPECT_NE(r.root->find(platform::scansFolder() + "/last-scan.json"), nullptr);
}

TEST_F(ScannerTest, CancelEndsWithCancelledQuickly)
{
    TempFolder area;
    for (int i = 0; i < 6; ++i)
        writeFile(area.path() / ("f" + std::to_string(i)) / "x.bin", 100);
    auto gate = std::make_shared<Gate>();
    auto events = std::make_shared<ScanEventChannel>();
    {
        Scanner scanner(2, 12.0);
        const std::string rootPath = area.str();
        scanner.setFolderHook([gate, rootPath](const std::string& path) {
            if (path != rootPath)
                gate->wait();
        });
        scanner.scan(area.str(), events);
        auto first = events->next();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->kind, ScanEvent::Kind::progress);
        auto asked = std::chrono::steady_clock::now();
        scanner.cancel();
        std::optional<ScanEvent> last;
        while (auto e = events->next()) {
            EXPECT_NE(e->kind, ScanEvent::Kind::finished);
            last = std::move(e);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->kind, ScanEvent::Kind::cancelled);
        // The held workers never come back by themselves; only giving up on
        // them at the stall timeout (12 s) would end the scan otherwise.
        EXPECT_LT(seconds, 6.0);
    }
    gate->release(); // the abandoned workers finish on their own
}

// A reader that stops listening cancels the scan: the worker takes no
// further folder once it is let go.
TEST_F(ScannerTest, TerminatedChannelCancelsTheScan)
{
    TempFolder area;
    for (int i = 0; i < 6; ++i)
        writeFile(area.path() / ("f" + std::to_string(i)) / "x.bin", 100);
    auto gate = std::make_shared<Gate>();
    auto opened = std::make_shared<std::atomic<int>>(0);
    auto events = std::make_shared<ScanEventChannel>();
    Scanner scanner(1, 12.0);
    const std::string rootPath = area.str();
    scanner.setFolderHook([gate, opened, rootPath](const std::string& path) {
        if (path == rootPath)
            return;
        ++*opened;
        gate->wait();
    });
    scanner.scan(area.str(), events);
    while (gate->waiting == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    events->terminate();
    EXPECT_FALSE(events->next().has_value());
    gate->release();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(opened->load(), 1);
}

// A folder that hangs when opened ends the scan with `stalled`, then
// `finished` not complete; with a single worker the folders still waiting
// are marked as not measured instead of looking empty. What the hung worker
// returns later changes nothing, even after the owner dropped the tree.
TEST_F(ScannerTest, HangingFolderStallsAndQueuedFoldersAreNotMeasured)
{
    TempFolder area;
    for (const char* name : {"one", "two", "three"})
        writeFile(area.path() / name / "file.bin", 5'000);
    auto gate = std::make_shared<Gate>();
    auto events = std::make_shared<ScanEventChannel>();
    std::vector<ScanEvent> seen;
    FileNode* hung = nullptr;
    {
        Scanner scanner(1, 0.4);
        const std::string rootPath = area.str();
        scanner.setFolderHook([gate, rootPath](const std::string& path) {
            if (path != rootPath)
                gate->wait();
        });
        scanner.scan(area.str(), events);
        while (auto e = events->next())
            seen.push_back(std::move(*e));
    }
    ASSERT_GE(seen.size(), 3u);
    const ScanEvent& stalled = seen[seen.size() - 2];
    const ScanEvent& finished = seen.back();
    ASSERT_EQ(stalled.kind, ScanEvent::Kind::stalled);
    EXPECT_EQ(seen[seen.size() - 3].kind, ScanEvent::Kind::progress);
    ASSERT_EQ(finished.kind, ScanEvent::Kind::finished);
    EXPECT_FALSE(finished.isComplete);
    ASSERT_EQ(stalled.paths.size(), 1u);
    EXPECT_EQ(finished.problems, 3);
    EXPECT_EQ(finished.progress.skipped, 3);
    for (const FileNode* child : finished.root->children()) {
        ASSERT_TRUE(child->problem().has_value()) << child->name();
        EXPECT_EQ(child->problem()->description(), "Stopped responding");
        EXPECT_TRUE(child->children().empty());
        if (child->path() == stalled.paths[0])
            hung = const_cast<FileNode*>(child);
    }
    ASSERT_NE(hung, nullptr);

    // Let the abandoned worker go after the tree's last outside owner is gone.
    auto weakTree = std::weak_ptr<FileTree>(finished.tree);
    seen.clear();
    gate->release();
    for (int i = 0; i < 100 && !weakTree.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(weakTree.expired());
}

// The stall rule counts entries examined: one folder of 300,000 entries,
// which takes longer to read than the stall limit, still finishes complete.
TEST_F(ScannerTest, HugeFolderDoesNotStall)
{
    TempFolder area;
    const fs::path big = area.path() / "big";
    createEmptyFiles(big, 300'000, "entry-%06d");

    auto started = std::chrono::steady_clock::now();
    ScanResult r = scanBlocking(area.str(), 4, 0.2);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(r.outcome, ScanResult::Outcome::finished);
    EXPECT_TRUE(r.isComplete) << "read in " << seconds << " s";
    EXPECT_TRUE(r.stalledPaths.empty());
    EXPECT_EQ(r.progress.filesSeen, 300'000);
}

// A root given through a link (a linked home folder) or with a trailing "/"
// is the folder it really is: paths, find, the saved scan and moving to the
// Trash all work from there. A link below the root still stops a move.
TEST_F(ScannerTest, RootGivenThroughALinkOrWithATrailingSlashIsTheRealFolder)
{
    TempFolder area;
    const fs::path real = area.path() / "real-home";
    writeFile(real / "docs/a.txt", 5'000);
    writeFile(area.path() / "elsewhere/x.bin", 3'000);
    fs::create_directory_symlink(area.path() / "elsewhere", real / "bent");
    fs::create_directory_symlink(real, area.path() / "linked-home");
    const std::string link = (area.path() / "linked-home").string();
    const std::string given[] = {link, link + "/", real.string() + "/", real.string() + "//"};

    for (std::size_t i = 0; i < std::size(given); ++i) {
        SCOPED_TRACE(given[i]);
        const fs::path victim = real / ("victim-" + std::to_string(i) + ".bin");
        writeFile(victim, 3'000);
        ScanResult r = scanBlocking(given[i], 2, 12.0);
        ASSERT_EQ(r.outcome, ScanResult::Outcome::finished);
        EXPECT_EQ(r.root->path(), real.string());
        EXPECT_EQ(r.root->name(), "real-home");
        EXPECT_NE(r.root->find((real / "docs/a.txt").string()), nullptr);

        auto saved = ScanCache::make(*r.root, 0, std::nullopt, {});
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(saved->isValid());
        EXPECT_EQ(saved->rootPath, real.string());

        const FileNode* node = r.root->find(victim.string());
        ASSERT_NE(node, nullptr);
        auto m = Trash::measureItem(node->path(), false, {}, {});
        auto outcome = Trash::move(std::vector<Trash::Item>{{node->path(), r.root->path(), m.identity, m.bytes}});
        EXPECT_EQ(outcome.moved.size(), 1u) << (outcome.failed.empty() ? "" : outcome.failed[0].reason);
        EXPECT_FALSE(fs::exists(victim));

        const std::string throughLink = (real / "bent/x.bin").string();
        auto linked = Trash::measureItem(throughLink, false, {}, {});
        outcome = Trash::move(std::vector<Trash::Item>{{throughLink, r.root->path(), linked.identity, linked.bytes}});
        ASSERT_EQ(outcome.failed.size(), 1u);
        EXPECT_EQ(outcome.failed[0].reason, OwnerCheck::kLinkOnRoute);
        EXPECT_TRUE(fs::exists(area.path() / "elsewhere/x.bin"));
    }
}

// Another mount of the same file system is measured with its parent: a
// Btrfs subvolume mounted on its own (the usual /home) and one that is not
// mounted at all. A subvolume reached twice is counted once. Another file
// system is listed and not entered, even one of the same type and source
// name as the folder above it (two separate RAM file systems).
TEST_F(ScannerTest, MountsOfTheSameFileSystemAreEnteredOthersAreNot)
{
    BtrfsVolume volume(home());
    if (!volume.mounted())
        GTEST_SKIP() << "cannot make and mount a Btrfs volume here (needs mkfs.btrfs and root)";
    const fs::path top = volume.root() / "top";
    ASSERT_TRUE(volume.createSubvolume(top));
    ASSERT_TRUE(volume.createSubvolume(top / "@home"));
    writeFile(top / "@home/me/notes.bin", 200'000, 1);
    ASSERT_TRUE(volume.createSubvolume(top / "nested"));
    writeFile(top / "nested/n.bin", 100'000, 2);
    writeFile(top / "plain.bin", 50'000, 3);
    fs::create_directories(top / "home");
    ASSERT_TRUE(volume.mountSubvolume("top/@home", top / "home"));
    fs::create_directories(top / "ram");
    TmpfsMount ram(top / "ram", "4m");
    if (ram.mounted()) {
        writeFile(top / "ram/r.bin", 30'000);
        fs::create_directories(top / "ram/inner");
    }
    TmpfsMount inner(top / "ram/inner", "4m");
    if (inner.mounted())
        writeFile(top / "ram/inner/i.bin", 40'000);
    runCommand("sync");

    auto allocated = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return static_cast<std::int64_t>(st.st_blocks) * 512;
    };
    ScanResult r = scanBlocking(top.string(), 4, 12.0);
    ASSERT_EQ(r.outcome, ScanResult::Outcome::finished);
    EXPECT_EQ(r.problems, 0);
    EXPECT_EQ(r.root->size(),
              allocated(top / "@home/me/notes.bin") + allocated(top / "nested/n.bin") + allocated(top / "plain.bin"));
    EXPECT_EQ(r.root->storedFileCount(), 3);
    const int notesSeen = (r.root->find((top / "home/me/notes.bin").string()) != nullptr)
                          + (r.root->find((top / "@home/me/notes.bin").string()) != nullptr);
    EXPECT_EQ(notesSeen, 1);
    const FileNode* nested = r.root->find((top / "nested").string());
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->problem().has_value());
    EXPECT_EQ(nested->storedFileCount(), 1);

    if (!ram.mounted() || !inner.mounted())
        GTEST_SKIP() << "tmpfs could not be mounted here; the other-file-system cases were not exercised";
    const FileNode* ramNode = r.root->find((top / "ram").string());
    ASSERT_NE(ramNode, nullptr);
    ASSERT_TRUE(ramNode->problem().has_value());
    EXPECT_EQ(ramNode->problem()->kind, ScanProblem::Kind::otherVolume);
    EXPECT_TRUE(ramNode->children().empty());

    ScanResult fromRam = scanBlocking((top / "ram").string(), 2, 12.0);
    ASSERT_EQ(fromRam.outcome, ScanResult::Outcome::finished);
    EXPECT_EQ(fromRam.root->size(), allocated(top / "ram/r.bin"));
    const FileNode* innerNode = fromRam.root->find((top / "ram/inner").string());
    ASSERT_NE(innerNode, nullptr);
    ASSERT_TRUE(innerNode->problem().has_value());
    EXPECT_EQ(innerNode->problem()->kind, ScanProblem::Kind::otherVolume);
}

// An entry deleted after its folder was listed and before it was examined,
// and a subfolder deleted before it was opened, are simply gone: the folder
// was read fine, nothing is skipped and the scan is complete.
TEST_F(ScannerTest, EntriesThatVanishWhileTheirFolderIsReadAreSkipped)
{
    TempFolder area;
    const fs::path cache = area.path() / "cache";
    writeFile(cache / "keep.bin", 4'000);
    writeFile(cache / "stale.bin", 4'000);
    writeFile(cache / "stale-dir/inner.bin", 4'000);
    writeFile(cache / "gone-dir/inner.bin", 4'000);
    std::atomic<bool> listed{false};

    auto events = std::make_shared<ScanEventChannel>();
    Scanner scanner(2, 12.0);
    scanner.setListedHook([&](const std::string& path) {
        if (path == cache.string() && !listed.exchange(true)) {
            fs::remove(cache / "stale.bin");
            fs::remove_all(cache / "stale-dir");
        }
    });
    scanner.setFolderHook([&](const std::string& path) {
        if (path == (cache / "gone-dir").string())
            fs::remove_all(cache / "gone-dir");
    });
    scanner.scan(area.str(), events);
    ScanEvent last;
    while (auto e = events->next())
        last = std::move(*e);
    ASSERT_EQ(last.kind, ScanEvent::Kind::finished);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(last.isComplete);
    EXPECT_EQ(last.problems, 0);
    EXPECT_EQ(last.progress.skipped, 0);
    const FileNode* folder = last.root->find(cache.string());
    ASSERT_NE(folder, nullptr);
    EXPECT_FALSE(folder->problem().has_value());
    EXPECT_EQ(folder->storedFileCount(), 1);
    std::vector<std::string> names;
    for (const FileNode* child : folder->children())
        names.emplace_back(child->name());
    EXPECT_EQ(names, std::vector<std::string>{"keep.bin"});
}
