#include "cleanup/duplicates/duplicate_finder.h"
#include "cleanup/duplicates/file_stamp.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::runCommand;
using corvalinth::testing::TempFolder;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string sha256sum(const std::string& command)
{
    return runCommand(command + " | sha256sum").substr(0, 64);
}

int openDescriptorCount()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// An open that blocks until the test releases it, then opens for real.
// Shared with the opener thread, which may outlive the test's own use of it.
struct HeldOpen : std::enable_shared_from_this<HeldOpen> {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    std::atomic<bool> entered{false};
    std::atomic<int> finished{0};

    DuplicateFinder::OpenFunction function()
    {
        return [self = shared_from_this()](const std::string& path) {
            self->entered = true;
            {
                std::unique_lock<std::mutex> lock(self->m);
                self->cv.wait(lock, [&] { return self->released; });
            }
            const int fd = DuplicateFinder::openReadOnly(path);
            ++self->finished;
            return fd;
        };
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            released = true;
        }
        cv.notify_all();
    }
};

struct Notices {
    std::vector<std::pair<bool, double>> calls; // value, seconds since start
    Clock::time_point start = Clock::now();
    DuplicateFinder::WaitCallback callback()
    {
        return [this](bool waiting) {
            calls.emplace_back(waiting, std::chrono::duration<double>(Clock::now() - start).count());
        };
    }
};

const DuplicateFinder::CancelQuery never = [] { return false; };

} // namespace

TEST(ContentDigest, MatchesSha256sumForWholeAndLimitedReads)
{
    TempFolder dir;
    const std::string big = (dir.path() / "big.bin").string();
    writeFile(big, 3 * 1024 * 1024 + 17, 7); // several 1 MiB reads and a tail
    const std::string empty = (dir.path() / "empty").string();
    writeText(empty, "");

    struct Case {
        std::string path;
        std::int64_t limit;
        bool whole;
        std::string expected;
    } cases[] = {
        {big, 0, true, sha256sum("cat '" + big + "'")},
        {big, 131072, false, sha256sum("head -c 131072 '" + big + "'")},
        {big, std::int64_t{1} << 40, false, sha256sum("cat '" + big + "'")}, // limit beyond the end
        {empty, 0, true, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const Case& c : cases) {
        auto digest = DuplicateFinder::hash(c.path, c.limit, c.whole, 20.0, never, {});
        ASSERT_TRUE(digest) << c.path;
        EXPECT_EQ(digest->digest, c.expected) << c.path << " limit " << c.limit;
        EXPECT_EQ(digest->stamp, *FileStamp::read(c.path));
    }
}

namespace {

// A sparse file of `length` bytes holding `pieces` (offset, text) and holes
// everywhere else.
void writeSparse(const std::string& path, std::int64_t length,
                 const std::vector<std::pair<std::int64_t, std::string>>& pieces)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, length), 0);
    for (const auto& [offset, text] : pieces)
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), offset), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

} // namespace

// Holes are digested as the zeros they read as, without reading them: the
// digest equals that of a plain read of every byte, for the whole file, a
// limited read ending in a hole, and a file that ends in data.
TEST(ContentDigest, ASparseFileDigestsAsAPlainReadOfEveryByte)
{
    TempFolder dir;
    constexpr std::int64_t kLength = 64ll << 20;
    const std::string holes = (dir.path() / "holes.img").string();
    writeSparse(holes, kLength, {{0, "head"}, {(20ll << 20) + 5, "middle"}, {kLength - 3, "end"}});
    const std::string inner = (dir.path() / "inner.img").string();
    writeSparse(inner, kLength, {{(40ll << 20) + 4095, std::string(9000, 'x')}});
    struct stat st {};
    ASSERT_EQ(::stat(holes.c_str(), &st), 0);
    ASSERT_LT(st.st_blocks * 512, kLength / 8) << "the file system keeps no holes";

    struct Case {
        std::string path;
        std::int64_t limit;
        bool whole;
        std::string expected;
    } cases[] = {
        {holes, 0, true, sha256sum("cat '" + holes + "'")},
        {holes, 131072, false, sha256sum("head -c 131072 '" + holes + "'")},
        {inner, 0, true, sha256sum("cat '" + inner + "'")},
        {inner, (40ll << 20) + 6000, false,
         sha256sum("head -c " + std::to_string((40ll << 20) + 6000) + " '" + inner + "'")},
    };
    for (const Case& c : cases) {
        auto digest = DuplicateFinder::hash(c.path, c.limit, c.whole, 20.0, never, {});
        ASSERT_TRUE(digest) << c.path;
        EXPECT_EQ(digest->digest, c.expected) << c.path << " limit " << c.limit;
    }
}

// The count of bytes read moves while a long file is read, not only once it
// is done: a search over two large files shows progress all along.
TEST(ContentDigest, TheReadCountMovesWithinAFile)
{
    TempFolder dir;
    const std::string big = (dir.path() / "big.bin").string();
    writeFile(big, 5 * 1024 * 1024, 3);
    const std::string sparse = (dir.path() / "sparse.img").string();
    writeSparse(sparse, 8ll << 20, {{3ll << 20, "data"}});
    for (const std::string& path : {big, sparse}) {
        auto opened = DuplicateFinder::openStamped(path, 20.0, never, {});
        ASSERT_TRUE(opened);
        std::atomic<std::int64_t> read{0};
        std::vector<std::int64_t> seen; // the count before each read
        const DuplicateFinder::CancelQuery watch = [&] {
            seen.push_back(read.load());
            return false;
        };
        auto digest = DuplicateFinder::digestOpened(*opened, path, 0, true, watch, &read);
        ASSERT_TRUE(digest) << path;
        EXPECT_EQ(read.load(), opened->stamp.size) << path;
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](std::int64_t v) { return v > 0 && v < read.load(); }))
            << path << ": the count only moved at the end";
    }
}

TEST(ContentDigest, RefusesWhatIsNotARegularFileWithoutNotice)
{
    TempFolder dir;
    writeText(dir.path() / "target", "content");
    fs::create_symlink("target", dir.path() / "link");
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::atomic<int> opens{0};
    auto counting = [&](const std::string& p) {
        ++opens;
        return DuplicateFinder::openReadOnly(p);
    };
    for (const char* name : {"link", "folder", "fifo", "missing"}) {
        Notices notices;
        EXPECT_FALSE(
            DuplicateFinder::hash((dir.path() / name).string(), 0, true, 20.0, never, notices.callback(), counting))
            << name;
        EXPECT_TRUE(notices.calls.empty()) << name;
    }
    EXPECT_EQ(opens.load(), 0); // no stamp, so no open was even tried

    // An open that fails at once gives no notice either.
    Notices notices;
    EXPECT_FALSE(DuplicateFinder::hash((dir.path() / "target").string(), 0, true, 20.0, never, notices.callback(),
                                       [](const std::string&) { return -1; }));
    EXPECT_TRUE(notices.calls.empty());
}

TEST(ContentDigest, SlowOpenGivesWaitingNoticeThenTheDigest)
{
    TempFolder dir;
    const std::string file = (dir.path() / "slow").string();
    writeFile(file, 500'000, 3);
    Notices notices;
    std::atomic<bool> openReturned{false};
    bool noticedWhileOpening = false;
    const auto noted = [&, record = notices.callback()](bool waiting) {
        if (waiting)
            noticedWhileOpening = !openReturned.load();
        record(waiting);
    };
    // A generous time limit that only a hang would reach.
    auto digest = DuplicateFinder::hash(file, 0, true, 120.0, never, noted, [&](const std::string& p) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const int fd = DuplicateFinder::openReadOnly(p);
        openReturned = true;
        return fd;
    });
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->digest, sha256sum("cat '" + file + "'"));
    ASSERT_EQ(notices.calls.size(), 2u);
    EXPECT_TRUE(notices.calls[0].first);
    EXPECT_GE(notices.calls[0].second, 2.0);
    EXPECT_TRUE(noticedWhileOpening); // the notice came while the open still waited
    EXPECT_FALSE(notices.calls[1].first);
    EXPECT_GE(notices.calls[1].second, 5.0);
}

TEST(ContentDigest, OpenThatNeverReturnsTimesOutAndLeaksNoDescriptor)
{
    TempFolder dir;
    const std::string file = (dir.path() / "hung").string();
    writeFile(file, 10'000, 3);
    const int before = openDescriptorCount();
    auto held = std::make_shared<HeldOpen>();
    Notices notices;
    auto digest = DuplicateFinder::hash(file, 0, true, 3.0, never, notices.callback(), held->function());
    EXPECT_FALSE(digest);
    ASSERT_EQ(notices.calls.size(), 2u);
    EXPECT_TRUE(notices.calls[0].first);
    EXPECT_FALSE(notices.calls[1].first);
    EXPECT_GE(notices.calls[1].second, 3.0);

    // The hung opener is not reused: the next file opens while the first
    // open is still held (a reused opener would wait behind it until the
    // time limit, which only a hang reaches, and give no digest).
    EXPECT_TRUE(DuplicateFinder::hash(file, 0, true, 120.0, never, {}));
    EXPECT_EQ(held->finished.load(), 0);

    // The open completes long after it was abandoned: the opener closes it.
    held->release();
    for (int i = 0; i < 100 && held->finished.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(held->finished.load(), 1);
    for (int i = 0; i < 100 && openDescriptorCount() != before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(openDescriptorCount(), before);
}

// The open never finishes by itself and the wait has no time limit a test
// could reach, so only the cancel can end it: a digest that kept waiting
// hangs here. Once the open is under way the cancel is answered "yes", and
// the wait must give up at that very check, before the open is let go.
TEST(ContentDigest, CancellingWhileTheOpenWaitsGivesUpWithinAStep)
{
    TempFolder dir;
    const std::string file = (dir.path() / "hung").string();
    writeFile(file, 10'000, 3);
    auto held = std::make_shared<HeldOpen>();
    int asked = 0;
    int askedAfterYes = 0;
    bool said = false;
    const auto cancelled = [&] {
        ++asked;
        if (said)
            ++askedAfterYes;
        said = said || held->entered.load();
        return said;
    };
    constexpr double kNoTimeLimit = 1e9;
    auto digest = DuplicateFinder::hash(file, 0, true, kNoTimeLimit, cancelled, {}, held->function());
    const bool openStillHeld = held->finished.load() == 0;
    held->release();
    EXPECT_FALSE(digest);
    EXPECT_TRUE(held->entered.load());
    EXPECT_TRUE(openStillHeld);
    EXPECT_TRUE(said);
    EXPECT_EQ(askedAfterYes, 0) << "asked " << asked << " times";
}

TEST(ContentDigest, FileChangedOrReplacedWhileReadIsRefused)
{
    TempFolder dir;
    const std::string file = (dir.path() / "moving").string();

    // Appended to after the open.
    writeFile(file, 200'000, 1);
    EXPECT_FALSE(DuplicateFinder::hash(file, 0, true, 20.0, never, {}, [&](const std::string& p) {
        const int fd = DuplicateFinder::openReadOnly(p);
        std::ofstream(p, std::ios::app) << "more";
        return fd;
    }));

    // Replaced by another file of the same length (a new inode) after the open.
    writeFile(file, 200'000, 1);
    const std::string other = (dir.path() / "other").string();
    writeFile(other, 200'000, 1);
    EXPECT_FALSE(DuplicateFinder::hash(file, 0, true, 20.0, never, {}, [&](const std::string& p) {
        const int fd = DuplicateFinder::openReadOnly(p);
        fs::rename(other, p);
        return fd;
    }));

    // Swapped for another file just for the open and swapped back before
    // the second stamp: the path looks unchanged, the content read was not
    // the stamped file's.
    writeFile(other, 200'000, 4);
    EXPECT_FALSE(DuplicateFinder::hash(file, 0, true, 20.0, never, {}, [&](const std::string& p) {
        const std::string aside = p + ".aside";
        fs::rename(p, aside);
        fs::rename(other, p);
        const int fd = DuplicateFinder::openReadOnly(p);
        fs::rename(p, other);
        fs::rename(aside, p);
        return fd;
    }));
    EXPECT_TRUE(DuplicateFinder::hash(file, 0, true, 20.0, never, {}));
}

TEST(ContentDigest, OpenersServeManyCallersAtOnce)
{
    TempFolder dir;
    std::vector<std::string> files;
    for (int i = 0; i < 50; ++i) {
        files.push_back((dir.path() / ("f" + std::to_string(i))).string());
        writeFile(files.back(), 1000 + i, static_cast<unsigned>(i));
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 5; ++round)
                for (const auto& f : files)
                    if (!DuplicateFinder::hash(f, 131072, false, 20.0, never, {}))
                        ++failures;
        });
    for (auto& c : callers)
        c.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(ContentDigest, ReadingLeavesTheAccessTimeAlone)
{
    TempFolder dir;
    const std::string file = (dir.path() / "old-access").string();
    writeFile(file, 300'000, 2);
    // An access time older than the modification time: a plain read would
    // move it forward even on a relatime mount.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    const struct timespec times[2] = {{st.st_mtim.tv_sec - 86'400, 0}, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_TRUE(DuplicateFinder::hash(file, 0, true, 20.0, never, {}));
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
}

TEST(ContentDigest, FileOfAnotherOwnerIsReadWithoutTheAccessTimeFlag)
{
    // O_NOATIME is refused on files the reader does not own; the open must
    // then be tried again without it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to read as another user";
    const struct passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user nobody";
    TempFolder dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                    | fs::perms::others_read | fs::perms::others_exec);
    const std::string file = (dir.path() / "root-owned").string();
    writeFile(file, 50'000, 2);
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const std::string expected = sha256sum("cat '" + file + "'");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(3);
        auto digest = DuplicateFinder::hash(file, 0, true, 20.0, never, {});
        ::_exit(digest && digest->digest == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
