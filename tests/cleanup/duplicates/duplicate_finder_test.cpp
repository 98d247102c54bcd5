#include "cleanup/duplicates/duplicate_finder.h"
#include "tests/support/btrfs_volume.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/store_files.h"
#include "tests/support/test_home.h"
#include "storage/scan/scanner.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using namespace corvalinth;
using corvalinth::testing::BtrfsVolume;
using corvalinth::testing::runCommand;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using Identity = std::pair<std::uint64_t, std::uint64_t>;
using GroupSet = std::set<std::set<Identity>>;

Identity identityOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return {st.st_dev, st.st_ino};
}

// A real scan of `root`, as the finder gets it from its owner.
struct ScannedTree {
    std::shared_ptr<FileTree> tree;
    const FileNode* root;
};
ScannedTree scanOf(const fs::path& root)
{
    ScanResult result = scanBlocking(root.string(), 2);
    EXPECT_EQ(result.outcome, ScanResult::Outcome::finished) << result.message;
    return {result.tree, result.root};
}

std::vector<DuplicateGroup> findIn(const fs::path& root, std::int64_t minimumSize,
                                   std::vector<DuplicateProgress>* reports = nullptr,
                                   DuplicateFinder::Options options = {})
{
    ScannedTree scanned = scanOf(root);
    auto finder = DuplicateFinder::create(options);
    return finder
        ->find(scanned.tree, scanned.root, minimumSize,
               [reports](const DuplicateProgress& p) {
                   if (reports)
                       reports->push_back(p);
               })
        .get();
}

GroupSet identitySets(const std::vector<DuplicateGroup>& groups)
{
    GroupSet sets;
    for (const auto& g : groups) {
        std::set<Identity> ids;
        for (const auto& f : g.files)
            ids.insert(identityOf(f.path));
        sets.insert(ids);
    }
    return sets;
}

// The sets of identical files under `root` found the plain way: every
// regular file of at least `minimum` bytes read whole and compared byte for
// byte, no link followed, one name per file, copies in a trash folder left
// out.
GroupSet identicalContentSets(const fs::path& root, std::int64_t minimum)
{
    std::map<std::string, std::set<Identity>> byContent;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_symlink() || !e.is_regular_file() || DuplicateFinder::isInsideTrash(e.path().string())
            || static_cast<std::int64_t>(e.file_size()) < minimum)
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        byContent[content].insert(identityOf(e.path().string()));
    }
    GroupSet sets;
    for (const auto& [content, files] : byContent)
        if (files.size() >= 2)
            sets.insert(files);
    return sets;
}

// Writes `bytes` of content that depends on `seed` only from byte `from` on.
void writeVariant(const fs::path& path, std::size_t bytes, std::size_t from, char seed)
{
    fs::create_directories(path.parent_path());
    std::string data(bytes, 'x');
    for (std::size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<char>((i * 31 + (i >= from ? seed : 0)) & 0xFF);
    std::ofstream(path, std::ios::binary) << data;
}

class DuplicateFinderTest : public corvalinth::testing::TempHomeTest {};

} // namespace

TEST_F(DuplicateFinderTest, GroupsEqualThoseOfComparingWholeContentsExceptTrashCopies)
{
    const fs::path r = home();
    writeFile(r / "a/photo.jpg", 300'000, 1);
    fs::create_hard_link(r / "a/photo.jpg", r / "a/photo-link.jpg");
    writeFile(r / "b/photo copy.jpg", 300'000, 1);
    writeFile(r / "repo/.git/objects/ab/photo", 300'000, 1);
    writeFile(dataHome() / "Trash/files/photo.jpg", 300'000, 1);
    writeFile(r / ".Trash-1000/files/photo.jpg", 300'000, 1);
    fs::create_symlink("../a/photo.jpg", r / "b/photo-symlink.jpg");
    // Only hard links of one file: no group.
    writeFile(r / "c/only.bin", 250'000, 2);
    fs::create_hard_link(r / "c/only.bin", r / "c/only-link.bin");
    // Same size, different first 128 KiB; same start, different end.
    writeVariant(r / "d/head1", 400'000, 0, 1);
    writeVariant(r / "d/head2", 400'000, 0, 2);
    writeVariant(r / "d/tail1", 400'000, 399'999, 1);
    writeVariant(r / "d/tail2", 400'000, 399'999, 2);
    // Empty files and small duplicates.
    writeText(r / "e/empty1", "");
    writeText(r / "e/empty2", "");
    writeText(r / "e/small1", "hello");
    writeText(r / "e/small2", "hello");
    writeText(r / ("e/" + corvalinth::testing::nonUtf8Name()), "hello");
    // Large enough for the default minimum.
    writeFile(r / "f/movie.mkv", 10'500'000, 4);
    writeFile(r / "g/movie.mkv", 10'500'000, 4);
    writeVariant(r / "f/big-tail1", 10'200'000, 10'199'999, 1);
    writeVariant(r / "f/big-tail2", 10'200'000, 10'199'999, 2);

    for (std::int64_t minimum : {std::int64_t{1}, std::int64_t{10'000'000}}) {
        auto groups = findIn(r, minimum);
        EXPECT_EQ(identitySets(groups), identicalContentSets(r, minimum)) << "minimum " << minimum;
        for (const auto& g : groups) {
            EXPECT_EQ(std::count_if(g.files.begin(), g.files.end(), [](auto& f) { return f.isKeeper; }), 1);
            for (const auto& f : g.files) {
                EXPECT_FALSE(DuplicateFinder::isInsideTrash(f.path)) << f.path;
                ASSERT_TRUE(f.stamp);
                EXPECT_EQ(f.stamp->size, g.size);
                EXPECT_EQ(f.privateAllocated, f.allocated) << "no reflinks on this file system";
            }
        }
        for (std::size_t i = 1; i < groups.size(); ++i)
            EXPECT_GE(groups[i - 1].reclaimableBytes(), groups[i].reclaimableBytes());
    }

    auto groups = findIn(r, 1);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size, 10'500'000);
    EXPECT_EQ(groups[0].risk, DuplicateRisk::none);
    EXPECT_EQ(groups[1].size, 300'000);
    EXPECT_EQ(groups[1].files.size(), 3u); // one name of the hard-linked file, the copy, the repository's
    EXPECT_EQ(groups[1].risk, DuplicateRisk::versionControl);
    EXPECT_EQ(groups[2].size, 5);
    EXPECT_EQ(groups[2].files.size(), 3u);
}

// Many sizes, each with copies, near copies (same first 128 KiB, another
// end) and a hard link: the groups the finder reports, digesting several
// files at once, are exactly those of digesting every file whole one by one,
// largest reclaimable first, each with one keeper; every candidate is
// counted once and every byte is settled.
TEST_F(DuplicateFinderTest, GroupsEqualThoseOfDigestingEveryFileWholeOneByOne)
{
    const fs::path r = home() / "many";
    for (int size = 0; size < 12; ++size) {
        const std::size_t bytes = 140'000 + static_cast<std::size_t>(size) * 37'001;
        const int copies = 2 + size % 4;
        for (int c = 0; c < copies; ++c)
            writeVariant(r / ("s" + std::to_string(size)) / ("copy" + std::to_string(c)), bytes, bytes, 1);
        writeVariant(r / ("s" + std::to_string(size)) / "near", bytes, bytes - 1, 2);
        if (size % 3 == 0)
            writeVariant(r / ("t" + std::to_string(size)) / "other-near", bytes, bytes - 1, 3);
    }
    fs::create_hard_link(r / "s0/copy0", r / "s0/copy0-link");
    // Buckets too many to compare side by side: a first look at both ends
    // sorts them, then a long list is digested whole and a short one read
    // side by side. Twelve copies and three that differ only in the middle;
    // four copies and six that differ from the start.
    for (int c = 0; c < 15; ++c) {
        const fs::path p = r / "wide" / ("copy" + std::to_string(c));
        writeVariant(p, 300'000, 300'000, 1);
        if (c >= 12) {
            std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(150'000 + c);
            f.put('!');
        }
    }
    for (int c = 0; c < 10; ++c)
        writeVariant(r / "wide2" / ("file" + std::to_string(c)), 250'000, c < 4 ? 250'000 : 0, static_cast<char>(c));
    // Small files, looked at whole: six copies and four that differ from
    // them only in the middle, far from either end.
    for (int c = 0; c < 10; ++c) {
        const fs::path p = r / "small" / ("file" + std::to_string(c));
        writeVariant(p, 12'000, 12'000, 1);
        if (c >= 6) {
            std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(6'000 + c);
            f.put('!');
        }
    }

    // The reference: every regular file digested whole, one name per file.
    std::map<std::pair<std::int64_t, std::string>, std::set<Identity>> reference;
    for (const auto& e : fs::recursive_directory_iterator(r)) {
        if (!e.is_regular_file() || e.path().filename() == "copy0-link")
            continue;
        auto digest = DuplicateFinder::hash(e.path().string(), DuplicateFinder::kFirstStageBytes, true,
                                            DuplicateFinder::kOpenTimeout, {}, {});
        ASSERT_TRUE(digest) << e.path();
        reference[{static_cast<std::int64_t>(e.file_size()), digest->digest}].insert(identityOf(e.path().string()));
    }
    GroupSet expected;
    for (const auto& [key, files] : reference)
        if (files.size() >= 2)
            expected.insert(files);

    std::vector<DuplicateProgress> reports;
    auto groups = findIn(r, 1, &reports);
    EXPECT_EQ(identitySets(groups), expected);
    EXPECT_EQ(groups.size(), 15u);
    for (std::size_t i = 1; i < groups.size(); ++i)
        EXPECT_GE(groups[i - 1].reclaimableBytes(), groups[i].reclaimableBytes());
    for (const auto& g : groups)
        EXPECT_EQ(std::count_if(g.files.begin(), g.files.end(), [](auto& f) { return f.isKeeper; }), 1);
    ASSERT_FALSE(reports.empty());
    const DuplicateProgress& done = reports.back();
    EXPECT_EQ(done.phase, "Done");
    EXPECT_EQ(done.hashed, done.total);
    EXPECT_EQ(done.bytesSettled, done.bytesTotal);
    EXPECT_EQ(done.stalledSkipped, 0);
}

// A file changed after the search stamped it but before it is read: it is
// rewritten with other content of its length, touched (same content, other
// time), replaced by a copy under its name, or its folder is swapped for
// another holding a copy under the same name. The search, which opens a
// folder's files through the folder, leaves it out and still groups its
// untouched copies, whether the copies are read side by side or sorted by a
// first look first (a length shared by more files); and a copy changed after
// the search is refused when it would be moved.
TEST_F(DuplicateFinderTest, AFileChangedBetweenItsStampAndItsReadIsLeftOut)
{
    constexpr std::size_t kLength = 20'000;
    const std::vector<std::string> changes = {"rewritten", "touched", "replaced", "folder swapped"};
    for (const bool manyOfOneLength : {false, true})
        for (const std::string& change : changes) {
            SCOPED_TRACE(change + (manyOfOneLength ? ", many of one length" : ", few of one length"));
            const fs::path r = home() / "changed" / (manyOfOneLength ? "many" : "few") / change;
            const fs::path changed = r / "sub/copy2";
            writeVariant(r / "copy0", kLength, kLength, 1);
            writeVariant(r / "copy1", kLength, kLength, 1);
            writeVariant(changed, kLength, kLength, 1);
            if (manyOfOneLength)
                for (int k = 0; k < 9; ++k)
                    writeVariant(r / ("other" + std::to_string(k)), kLength, 0, static_cast<char>(2 + k));

            auto apply = [&] {
                if (change == "rewritten") {
                    writeVariant(changed, kLength, 0, 99);
                } else if (change == "touched") {
                    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000, 0}};
                    ASSERT_EQ(::utimensat(AT_FDCWD, changed.c_str(), times, 0), 0);
                } else if (change == "replaced") {
                    fs::copy_file(changed, r / "sub/copy2.new");
                    fs::rename(r / "sub/copy2.new", changed);
                } else {
                    fs::rename(r / "sub", r / "sub-old");
                    writeVariant(changed, kLength, kLength, 1);
                }
            };
            // Called on the finder's thread once every candidate is stamped,
            // before the first one is opened.
            bool applied = false;
            ScannedTree scanned = scanOf(r);
            auto groups = DuplicateFinder::create()
                              ->find(scanned.tree, scanned.root, 1,
                                     [&](const DuplicateProgress& p) {
                                         if (p.phase == "Comparing" && !applied) {
                                             applied = true;
                                             apply();
                                         }
                                     })
                              .get();
            ASSERT_TRUE(applied);
            EXPECT_EQ(identitySets(groups),
                      (GroupSet{{identityOf((r / "copy0").string()), identityOf((r / "copy1").string())}}));
            if (groups.size() != 1 || change != "rewritten" || manyOfOneLength)
                continue;

            // Changed after the search: refused at the move; and the copy it
            // matched stays, as no verified copy of it would be left.
            writeVariant(r / "copy1", kLength, kLength / 2, 7);
            const std::string copy0 = (r / "copy0").string(), copy1 = (r / "copy1").string();
            for (const std::string& chosen : {copy1, copy0}) {
                const DuplicateRemovalPlan plan = DuplicateFinder::planRemoval(groups, {chosen});
                EXPECT_TRUE(plan.paths.empty()) << chosen;
                ASSERT_EQ(plan.skipped.size(), 1u) << chosen;
                EXPECT_EQ(plan.skipped[0].first, chosen);
                EXPECT_EQ(plan.skipped[0].second.rfind(chosen == copy1 ? "changed" : "kept", 0), 0u)
                    << plan.skipped[0].second;
            }
        }
}

TEST_F(DuplicateFinderTest, ReadsOnlyWhatTellsFilesApart)
{
    const fs::path r = home() / "data";
    writeVariant(r / "head1", 400'000, 0, 1);
    writeVariant(r / "head2", 400'000, 0, 2);
    std::vector<DuplicateProgress> reports;
    EXPECT_TRUE(findIn(r, 1, &reports).empty());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().phase, "Done");
    EXPECT_EQ(reports.back().hashed, 2);
    EXPECT_EQ(reports.back().bytesRead, 2 * 131'072); // never read further
    EXPECT_EQ(reports.back().bytesSettled, 800'000);

    writeVariant(r / "head1", 400'000, 399'999, 1); // now equal up to the last byte
    writeVariant(r / "head2", 400'000, 399'999, 2);
    reports.clear();
    EXPECT_TRUE(findIn(r, 1, &reports).empty());
    EXPECT_EQ(reports.back().bytesRead, 2 * 400'000); // each read once, side by side
    EXPECT_EQ(reports.back().bytesSettled, reports.back().bytesTotal);
}

namespace {

void writeSparse(const fs::path& path, std::int64_t length,
                 const std::vector<std::pair<std::int64_t, std::string>>& pieces)
{
    fs::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, length), 0);
    for (const auto& [offset, text] : pieces)
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), offset), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

} // namespace

// Large sparse files: a copy is found by reading only where the files hold
// data (reading their holes would take many minutes), a file that differs
// only inside its data is no copy, and files that occupy nothing at all are
// left out before anything is read: removing one gives nothing back.
TEST_F(DuplicateFinderTest, SparseFilesAreComparedWithoutReadingTheirHoles)
{
    const fs::path r = home() / "disks";
    constexpr std::int64_t kLength = 256ll << 30;
    const std::string block(100'000, 'b');
    const std::vector<std::pair<std::int64_t, std::string>> layout = {
        {0, "alpha"}, {100ll << 30, block}, {kLength - 5, "omega"}};
    writeSparse(r / "a.img", kLength, layout);
    writeSparse(r / "copy/a.img", kLength, layout);
    auto changed = layout;
    changed[1].second[50'000] = 'c';
    writeSparse(r / "other.img", kLength, changed);
    writeSparse(r / "empty1.img", 1ll << 40, {});
    writeSparse(r / "empty2.img", 1ll << 40, {});
    struct stat st {};
    ASSERT_EQ(::stat((r / "a.img").c_str(), &st), 0);
    if (st.st_blocks * 512 > (1 << 20))
        GTEST_SKIP() << "the file system keeps no holes";

    std::vector<DuplicateProgress> reports;
    auto groups = findIn(r, 1, &reports);
    EXPECT_EQ(identitySets(groups),
              (GroupSet{{identityOf((r / "a.img").string()), identityOf((r / "copy/a.img").string())}}));
    ASSERT_FALSE(reports.empty());
    const DuplicateProgress& done = reports.back();
    EXPECT_EQ(done.phase, "Done");
    EXPECT_EQ(done.total, 3) << "the files that occupy nothing are no candidates";
    EXPECT_EQ(done.hashed, 3);
    EXPECT_EQ(done.bytesSettled, done.bytesTotal);
}

TEST_F(DuplicateFinderTest, ProgressWhenNothingCanMatch)
{
    const fs::path r = home() / "data";
    writeFile(r / "y", 100'001, 1);
    writeFile(r / "z", 100'000, 1);
    fs::create_hard_link(r / "z", r / "z2");
    std::vector<DuplicateProgress> reports;
    EXPECT_TRUE(findIn(r, 1, &reports).empty());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].phase, "Grouping by size");
    EXPECT_EQ(reports[1].phase, "Done");
    EXPECT_EQ(reports[1].hashed, 0);
    EXPECT_EQ(reports[1].bytesTotal, 0);

    // A tree that lists both names of the hard-linked file (the scanner keeps
    // only the first): they share a size, but fold into one file.
    corvalinth::testing::TreeBuilder b(r.string());
    b.file("y", 102'400);
    b.file("z", 102'400);
    b.file("z2", 0);
    auto tree = b.finish();
    reports.clear();
    auto groups = DuplicateFinder::create()
                      ->find(tree, b.root(), 1, [&](const DuplicateProgress& p) { reports.push_back(p); })
                      .get();
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].phase, "Comparing");
    EXPECT_EQ(reports[1].total, 0);
    EXPECT_EQ(reports[2].phase, "Done");
}

TEST_F(DuplicateFinderTest, MinimumZeroGroupsEmptyFiles)
{
    const fs::path r = home() / "data";
    writeText(r / "a", "");
    writeText(r / "b/c", "");
    auto groups = findIn(r, 0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(groups[0].files.size(), 2u);
}

TEST_F(DuplicateFinderTest, SearchRootedInATrashFindsNothing)
{
    writeFile(dataHome() / "Trash/files/a", 1000, 1);
    writeFile(dataHome() / "Trash/files/b", 1000, 1);
    EXPECT_TRUE(findIn(dataHome() / "Trash", 1).empty());
    EXPECT_TRUE(findIn(dataHome() / "Trash/files", 1).empty());
}

namespace {

// An open hook that lets the first `free` opens through and holds every later
// one until released (or forever for the test's purpose).
struct Gate : std::enable_shared_from_this<Gate> {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    int opens = 0;
    int held = 0;
    int free = 0;

    DuplicateFinder::OpenFunction function()
    {
        return [self = shared_from_this()](const std::string& path) {
            std::unique_lock<std::mutex> lock(self->m);
            if (++self->opens > self->free) {
                ++self->held;
                self->cv.notify_all();
                self->cv.wait(lock, [&] { return self->released; });
            }
            lock.unlock();
            return DuplicateFinder::openReadOnly(path);
        };
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
    }
    int heldCount()
    {
        std::lock_guard<std::mutex> lock(m);
        return held;
    }
};

} // namespace

TEST_F(DuplicateFinderTest, CancellingDuringTheSecondStageReturnsPromptly)
{
    const fs::path r = home() / "data";
    writeFile(r / "small1", 200'000, 1);
    writeFile(r / "small2", 200'000, 1);
    writeFile(r / "big1", 400'000, 2);
    writeFile(r / "big2", 400'000, 2);
    auto gate = std::make_shared<Gate>();
    gate->free = 3; // both first-stage opens of the larger bucket, then its first full read
    DuplicateFinder::Options options;
    options.openFile = gate->function();
    ScannedTree scanned = scanOf(r);
    auto finder = DuplicateFinder::create(options);
    std::vector<DuplicateProgress> reports;
    std::mutex reportsLock;
    auto future = finder->find(scanned.tree, scanned.root, 1, [&](const DuplicateProgress& p) {
        std::lock_guard<std::mutex> lock(reportsLock);
        reports.push_back(p);
    });
    for (int i = 0; i < 500 && gate->heldCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(gate->heldCount(), 1);

    const auto start = Clock::now();
    finder->cancel();
    auto groups = future.get();
    // The held open never returns by itself: without the cancel reaching
    // it, the find would wait for the open timeout (20 s).
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), DuplicateFinder::kOpenTimeout / 2);
    gate->release();
    EXPECT_TRUE(groups.empty());
    std::lock_guard<std::mutex> lock(reportsLock);
    for (const auto& p : reports)
        EXPECT_NE(p.phase, "Done");
}

TEST_F(DuplicateFinderTest, ADeviceWhoseOpensKeepTimingOutIsGivenUp)
{
    const fs::path r = home() / "data";
    for (int i = 0; i < 6; ++i)
        writeFile(r / ("copy" + std::to_string(i)), 20'000, 1);
    auto gate = std::make_shared<Gate>(); // holds every open
    DuplicateFinder::Options options;
    options.openFile = gate->function();
    options.openTimeout = 2.2; // just past the waiting notice
    std::vector<DuplicateProgress> reports;
    EXPECT_TRUE(findIn(r, 1, &reports, options).empty());
    gate->release();
    EXPECT_EQ(gate->heldCount(), DuplicateFinder::kStrikesBeforeDeviceStalls);
    EXPECT_EQ(reports.back().phase, "Done");
    EXPECT_EQ(reports.back().stalledSkipped, 6);
    EXPECT_EQ(reports.back().stalledDevices, 1);
    EXPECT_EQ(reports.back().bytesSettled, reports.back().bytesTotal);
    int waitingTrue = 0, waitingFalse = 0;
    for (std::size_t i = 1; i < reports.size(); ++i)
        if (reports[i].waitingOnSystem != reports[i - 1].waitingOnSystem)
            (reports[i].waitingOnSystem ? waitingTrue : waitingFalse)++;
    EXPECT_EQ(waitingTrue, 3);
    EXPECT_EQ(waitingFalse, 3);
}

TEST_F(DuplicateFinderTest, ADroppedFinderGivesAnEmptyResult)
{
    const fs::path r = home() / "data";
    writeFile(r / "a", 1000, 1);
    writeFile(r / "b", 1000, 1);
    ScannedTree scanned = scanOf(r);
    std::future<std::vector<DuplicateGroup>> future;
    {
        auto finder = DuplicateFinder::create();
        finder->cancel();
        future = finder->find(scanned.tree, scanned.root, 1, {});
    }
    EXPECT_TRUE(future.get().empty());
}

TEST_F(DuplicateFinderTest, ClonesShareTheirBlocksOnAReflinkFileSystem)
{
    BtrfsVolume volume(home());
    if (!volume.mounted())
        GTEST_SKIP() << "cannot make and mount a Btrfs volume here (needs mkfs.btrfs and root)";
    const fs::path r = volume.root() / "data";
    writeFile(r / "original.bin", 3'000'000, 1);
    int status = -1;
    runCommand("cp --reflink=always '" + (r / "original.bin").string() + "' '" + (r / "clone.bin").string() + "'",
               &status);
    ASSERT_EQ(status, 0);
    writeFile(r / "other/copy.bin", 3'000'000, 1); // same content, own blocks
    runCommand("sync");

    auto groups = findIn(r, 1);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].files.size(), 3u);
    std::map<std::string, const DuplicateFile*> byName;
    for (const auto& f : groups[0].files)
        byName[f.name] = &f;
    const DuplicateFile& original = *byName.at("original.bin");
    const DuplicateFile& clone = *byName.at("clone.bin");
    const DuplicateFile& copy = *byName.at("copy.bin");
    EXPECT_EQ(original.privateAllocated, 0);
    EXPECT_EQ(clone.privateAllocated, 0);
    ASSERT_TRUE(original.cloneID && *original.cloneID != 0);
    EXPECT_EQ(clone.cloneID, original.cloneID);
    EXPECT_EQ(copy.privateAllocated, copy.allocated);
    EXPECT_EQ(copy.cloneID, 0u);
    EXPECT_FALSE(groups[0].isAllClones());
    EXPECT_EQ(groups[0].reclaimableBytes(), 0); // keeping the copy, removing both clones frees nothing

    DuplicateGroup clonesOnly = groups[0];
    std::erase_if(clonesOnly.files, [](const DuplicateFile& f) { return f.name == "copy.bin"; });
    EXPECT_TRUE(clonesOnly.isAllClones());

    // Rewriting part of the clone gives it blocks of its own.
    runCommand("dd if=/dev/urandom of='" + (r / "clone.bin").string()
               + "' bs=4096 count=10 seek=5 conv=notrunc 2>/dev/null && sync");
    auto info = DuplicateFinder::cloneInfo((r / "clone.bin").string(), clone.allocated);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->privateBytes, 40'960);
    EXPECT_EQ(info->cloneID, 0u);
}

TEST_F(DuplicateFinderTest, CopiesInWinePrefixesAndProgramFoldersAreHeldBackAsAppData)
{
    const fs::path h = home();
    // Two games, each in a Wine prefix of its own outside any hidden folder.
    for (const char* game : {"alpha", "beta"})
        writeFile(h / "Games" / game / "drive_c/windows/Fonts/tahoma.ttf", 6000, 1);
    // A "drive_c" without a Windows folder is no prefix.
    writeFile(h / "Games/loose/drive_c/tools/x.dat", 6000, 2);
    writeFile(h / "Music/x.dat", 6000, 2);
    // An editor unpacked into ~/Apps with a desktop entry running it.
    writeText(h / "Apps/editor/bin/editor", "#!/bin/sh\n");
    fs::permissions(h / "Apps/editor/bin/editor", fs::perms::owner_all);
    writeText(dataHome() / "applications/editor.desktop",
              corvalinth::testing::desktopEntryText("Editor", (h / "Apps/editor/bin/editor").string()));
    writeFile(h / "Apps/editor/resources/app.asar", 6000, 3);
    writeFile(h / "Documents/app.asar", 6000, 3);
    // Unpacked Electron-style apps no entry starts, known by what they hold:
    // one in Downloads sharing an unpacked asset with a copy in Backups, and one
    // beside it whose resource pack another app's copy shares. A project of
    // the user's with resources but no resource packs or program is not one.
    auto unpacked = [&](const fs::path& app, unsigned seed) {
        writeFile(app / "app", 4000, seed);
        fs::permissions(app / "app", fs::perms::owner_all);
        writeFile(app / "resources/app.asar", 5000, seed);
    };
    unpacked(h / "Downloads/Foo-linux-x64", 11);
    writeFile(h / "Downloads/Foo-linux-x64/resources.pak", 7000, 5);
    writeFile(h / "Downloads/Foo-linux-x64/resources/app.asar.unpacked/assets/tray.bin", 6100, 6);
    writeFile(h / "Backups/tray.bin", 6100, 6);
    unpacked(h / "Downloads/Bar-linux-x64", 12);
    writeFile(h / "Downloads/Bar-linux-x64/resources.pak", 7000, 5);
    writeText(h / "code/site/package.json", "{}");
    writeFile(h / "code/site/resources/app/banner.bin", 6200, 7);
    writeFile(h / "Backups/banner.bin", 6200, 7);

    std::map<std::string, DuplicateRisk> riskByFile;
    for (const auto& g : findIn(h, 1))
        for (const auto& f : g.files)
            riskByFile[f.path.substr(h.string().size() + 1)] = g.risk;
    EXPECT_EQ(riskByFile["Games/alpha/drive_c/windows/Fonts/tahoma.ttf"], DuplicateRisk::appManaged);
    EXPECT_EQ(riskByFile["Music/x.dat"], DuplicateRisk::none);
    ASSERT_TRUE(riskByFile.count("Games/loose/drive_c/tools/x.dat"));
    EXPECT_EQ(riskByFile["Documents/app.asar"], DuplicateRisk::appManaged);
    EXPECT_EQ(riskByFile["Backups/tray.bin"], DuplicateRisk::appManaged);
    EXPECT_EQ(riskByFile["Downloads/Bar-linux-x64/resources.pak"], DuplicateRisk::appManaged);
    EXPECT_EQ(riskByFile["Backups/banner.bin"], DuplicateRisk::none);
    EXPECT_EQ(riskByFile.size(), 12u);
}

TEST_F(DuplicateFinderTest, AnotherUsersCopyIsRecordedAndNeverTickedWhileTheKeeperRuleStands)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a copy to another user";
    const fs::path r = home() / "homes";
    // The user's shallower copy is the keeper of the first group; the other
    // user's is the keeper of the second.
    writeFile(r / "report.pdf", 5000, 7);
    writeFile(r / "bob/Documents/report.pdf", 5000, 7);
    writeFile(r / "bob/plan.pdf", 5000, 8);
    writeFile(r / "mine/deeper/plan.pdf", 5000, 8);
    const uid_t bob = 43210;
    for (const char* p : {"bob", "bob/Documents", "bob/Documents/report.pdf", "bob/plan.pdf"})
        ASSERT_EQ(lchown((r / p).c_str(), bob, bob), 0);

    std::map<std::string, std::pair<const DuplicateGroup*, const DuplicateFile*>> byName;
    auto groups = findIn(r, 1);
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& g : groups)
        for (const auto& f : g.files)
            byName[f.path.substr(r.string().size() + 1)] = {&g, &f};
    struct Case {
        const char* path;
        std::optional<unsigned> otherOwner;
        bool keeper;
        bool ticked;
    } cases[] = {
        {"report.pdf", std::nullopt, true, false},
        {"bob/Documents/report.pdf", bob, false, false},
        {"bob/plan.pdf", bob, true, false},
        {"mine/deeper/plan.pdf", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(byName.count(c.path)) << c.path;
        const auto [g, f] = byName[c.path];
        EXPECT_EQ(f->otherOwner, c.otherOwner) << c.path;
        EXPECT_EQ(f->isKeeper, c.keeper) << c.path;
        EXPECT_EQ(ticksWithKeepersKept(*g, *f), c.ticked) << c.path;
    }
}

// Copies of program code in folders of no program (a download folder): by
// name, or by content whatever the name, as the comparison read it, in
// short lists read side by side and in a long one digested whole. None is
// ticked by "Select All but Keepers"; look-alikes are not held back.
TEST_F(DuplicateFinderTest, ProgramCodeIsHeldBackByNameOrContentWhereverItLies)
{
    const fs::path d = home() / "Downloads";
    auto write = [](const fs::path& path, const std::string& content) { writeText(path, content); };
    std::string mzText = corvalinth::testing::contentStartingWith("MZ: notes on the trip", 7000, 6);
    const struct {
        const char* name;
        std::string content;
        bool code;
    } forms[] = {
        {"d3dcompiler_47.dll", corvalinth::testing::contentStartingWith("not really a library", 7000, 1), true},
        {"LIBX.SO.1", corvalinth::testing::contentStartingWith("/* linker script */", 7000, 2), true},
        {"runner", corvalinth::testing::elfContent(300'000, 3), true},
        {"setup.bin", corvalinth::testing::peContent(7000, 0x80, 4), true},
        {"notes.so.txt", corvalinth::testing::contentStartingWith("plain text", 7000, 5), false},
        {"dos.bin", mzText, false},
    };
    for (const auto& f : forms)
        for (const char* folder : {"one", "two"})
            write(d / folder / f.name, f.content);
    // Ten copies of one ELF: too many to read side by side.
    for (int c = 0; c < 10; ++c)
        write(d / ("many" + std::to_string(c)) / "blob", corvalinth::testing::elfContent(9000, 7));

    std::map<std::string, const DuplicateGroup*> groupOf;
    auto groups = findIn(d, 1);
    for (const auto& g : groups)
        for (const auto& f : g.files)
            groupOf[f.name] = &g;
    ASSERT_EQ(groups.size(), std::size(forms) + 1);
    for (const auto& f : forms) {
        ASSERT_TRUE(groupOf.count(f.name)) << f.name;
        EXPECT_EQ(groupOf[f.name]->risk, f.code ? DuplicateRisk::programCode : DuplicateRisk::none) << f.name;
    }
    ASSERT_TRUE(groupOf.count("blob"));
    EXPECT_EQ(groupOf["blob"]->files.size(), 10u);
    EXPECT_EQ(groupOf["blob"]->risk, DuplicateRisk::programCode);
    for (const auto& g : groups)
        for (const auto& f : g.files)
            EXPECT_EQ(ticksWithKeepersKept(g, f), g.risk == DuplicateRisk::none && !f.isKeeper) << f.path;
}

// A copy whose data keeps another name frees nothing when it moves: its
// other name outside the folder searched (a backup made with hard links),
// inside it (folded into one copy), or two other names. Its link count is
// recorded, it is the copy kept, it is never ticked, and the group's figure
// is what moving the other copies frees.
TEST_F(DuplicateFinderTest, ACopyWhoseDataKeepsAnotherNameIsKeptAndFreesNothing)
{
    const fs::path r = home() / "searched";
    const fs::path backup = home() / "Backup/2023-12";
    // Outside the folder searched.
    writeFile(r / "Photos/2023/trip/report.bin", 50'000, 1);
    fs::create_directories(backup);
    fs::create_hard_link(r / "Photos/2023/trip/report.bin", backup / "report.bin");
    writeFile(r / "Documents/report.bin", 50'000, 1);
    // Inside it: two names, one listed.
    writeFile(r / "Pictures/a.bin", 60'000, 2);
    fs::create_hard_link(r / "Pictures/a.bin", r / "Pictures/b.bin");
    writeFile(r / "Docs/a.bin", 60'000, 2);
    // Three names, two of them outside.
    writeFile(r / "x/deep/three.bin", 70'000, 3);
    fs::create_hard_link(r / "x/deep/three.bin", backup / "three.bin");
    fs::create_hard_link(r / "x/deep/three.bin", backup / "three-again.bin");
    writeFile(r / "y/three.bin", 70'000, 3);
    // Every copy with another name: nothing to free.
    writeFile(r / "m/all.bin", 80'000, 4);
    fs::create_hard_link(r / "m/all.bin", backup / "all-m.bin");
    writeFile(r / "n/all.bin", 80'000, 4);
    fs::create_hard_link(r / "n/all.bin", backup / "all-n.bin");

    std::map<std::string, std::pair<const DuplicateGroup*, const DuplicateFile*>> byName;
    auto groups = findIn(r, 1);
    ASSERT_EQ(groups.size(), 4u);
    for (const auto& g : groups)
        for (const auto& f : g.files)
            byName[f.path.substr(r.string().size() + 1)] = {&g, &f};
    EXPECT_EQ(byName.count("Pictures/a.bin") + byName.count("Pictures/b.bin"), 1u) << "one name of one file";
    const std::string pictures = byName.count("Pictures/a.bin") ? "Pictures/a.bin" : "Pictures/b.bin";
    const struct {
        std::string path;
        std::uint32_t links;
        bool keeper;
        bool ticked;
    } cases[] = {
        {"Photos/2023/trip/report.bin", 2, true, false},
        {"Documents/report.bin", 1, false, true},
        {pictures, 2, true, false},
        {"Docs/a.bin", 1, false, true},
        {"x/deep/three.bin", 3, true, false},
        {"y/three.bin", 1, false, true},
        {"m/all.bin", 2, true, false},
        {"n/all.bin", 2, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(byName.count(c.path)) << c.path;
        const auto [g, f] = byName[c.path];
        EXPECT_EQ(f->links, c.links) << c.path;
        EXPECT_EQ(f->isKeeper, c.keeper) << c.path;
        EXPECT_EQ(ticksWithKeepersKept(*g, *f), c.ticked) << c.path;
        std::int64_t ticked = 0; // what moving the copies that are ticked frees
        for (const auto& other : g->files)
            if (ticksWithKeepersKept(*g, other))
                ticked += freedByMoving(other);
        EXPECT_EQ(g->reclaimableBytes(), ticked) << c.path;
    }
    EXPECT_EQ(byName["m/all.bin"].first->reclaimableBytes(), 0);
    EXPECT_EQ(byName["Documents/report.bin"].first->reclaimableBytes(),
              byName["Documents/report.bin"].second->allocated);
}

// The live copy in a store or in another program's data, with its backup in
// ~/Backups: each group is held back whole, whatever the backup's place, and
// says why; the user's own pair and a pair in the cache folder are ticked.
// The first bytes are judged from the read the comparison makes, in a short
// list read side by side and in a long one digested whole.
TEST_F(DuplicateFinderTest, CopiesInStoresAndOtherProgramsDataHoldTheirGroupsBackWhole)
{
    const fs::path h = home();
    const fs::path backups = h / "Backups";
    auto pair = [&](const fs::path& live, const std::string& backup, const std::string& content) {
        writeText(h / live, content);
        writeText(backups / backup, content);
    };
    using corvalinth::testing::contentStartingWith;
    writeText(h / "VirtualBox VMs/Win10/Win10.vbox", "<VirtualBox/>\n");
    pair("VirtualBox VMs/Win10/Win10.vdi", "vm/Win10.vdi", contentStartingWith("", 9000, 1));
    pair("vms/debian.qcow2", "vms/debian.qcow2", contentStartingWith("QFI\xfb", 9100, 2));
    pair(".thunderbird/x1y2.default/Mail/Local Folders/Inbox", "mail/Inbox",
         contentStartingWith("From - Mon Jan 01 10:00:00 2024\nX-Mozilla-Status: 0001\nSubject: hi\n\n", 9200, 3));
    for (const char* folder : {"Maildir", "Maildir/.Archive"})
        for (const char* sub : {"cur", "new", "tmp"})
            fs::create_directories(h / folder / sub);
    pair("Maildir/.Archive/cur/1700000000.M1P1.host:2,S", "mail/plans.eml",
         contentStartingWith("Subject: plans\n\n", 9300, 4));
    // Its first bytes fall one short of a database's signature: the
    // dot-folder alone holds it back.
    pair(".mozilla/firefox/x1y2.default/places.sqlite", "firefox/places.sqlite",
         contentStartingWith("SQLite format 3", 9400, 5));
    pair("Documents/report.pdf", "report.pdf", contentStartingWith("%PDF-1.7", 9500, 6));
    pair(".cache/thumbnails/x.png", "thumbs/x.png", contentStartingWith("\x89PNG", 9600, 7));
    // Zotero's live database and a Claws Mail message in an MH folder, with
    // their cp -a backups; a key as openssl exports it, its attributes
    // first, and a database in the user's documents.
    corvalinth::testing::sqliteDatabase(h / "Zotero/zotero.sqlite", 200);
    fs::create_directories(backups / "Zotero");
    fs::copy_file(h / "Zotero/zotero.sqlite", backups / "Zotero/zotero.sqlite");
    writeFile(h / "Mail/archive/.claws_mark", 200, 9);
    pair("Mail/archive/3", "Mail/archive/3", contentStartingWith("Subject: plans\n\n", 9800, 10));
    pair("Documents/keys/work.pem", "keys/work.pem",
         "Bag Attributes\n    localKeyID: 01 00 00 00\nKey Attributes: <No Attributes>\n"
             + corvalinth::testing::pemBlock("PRIVATE KEY", 40));
    corvalinth::testing::sqliteDatabase(h / "Documents/recipes.db", 300);
    fs::copy_file(h / "Documents/recipes.db", backups / "recipes.db");
    // Ten copies of a disk under plain names, too many to read side by side:
    // one lies with its machine, the rest are backups.
    const std::string disk = contentStartingWith("KDMV", 9700, 8);
    writeText(h / "Disks/win-disk", disk);
    for (int i = 0; i < 9; ++i)
        writeText(backups / ("disk-" + std::to_string(i)), disk);

    std::map<std::string, const DuplicateGroup*> groupOf; // by the name of the live copy
    const auto groups = findIn(h, 1);
    for (const auto& g : groups)
        for (const auto& f : g.files)
            if (f.path.find("/Backups/") == std::string::npos)
                groupOf[f.path.substr(h.string().size() + 1)] = &g;
    const struct {
        const char* live;
        DuplicateRisk risk;
    } cases[] = {
        {"VirtualBox VMs/Win10/Win10.vdi", DuplicateRisk::insideStore},
        {"vms/debian.qcow2", DuplicateRisk::insideStore},
        {".thunderbird/x1y2.default/Mail/Local Folders/Inbox", DuplicateRisk::insideStore},
        {"Maildir/.Archive/cur/1700000000.M1P1.host:2,S", DuplicateRisk::insideStore},
        {".mozilla/firefox/x1y2.default/places.sqlite", DuplicateRisk::appManaged},
        {"Disks/win-disk", DuplicateRisk::insideStore},
        {"Zotero/zotero.sqlite", DuplicateRisk::insideStore},
        {"Mail/archive/3", DuplicateRisk::insideStore},
        {"Documents/keys/work.pem", DuplicateRisk::insideStore},
        {"Documents/recipes.db", DuplicateRisk::insideStore},
        {"Documents/report.pdf", DuplicateRisk::none},
        {".cache/thumbnails/x.png", DuplicateRisk::none},
    };
    ASSERT_EQ(groups.size(), std::size(cases));
    for (const auto& c : cases) {
        ASSERT_TRUE(groupOf.count(c.live)) << c.live;
        const DuplicateGroup& g = *groupOf[c.live];
        EXPECT_EQ(name(g.risk), std::string(name(c.risk))) << c.live;
        // Held back whole: no copy is ticked, the backup no more than the live one.
        int ticked = 0;
        for (const auto& f : g.files)
            ticked += ticksWithKeepersKept(g, f) ? 1 : 0;
        EXPECT_EQ(ticked, c.risk == DuplicateRisk::none ? static_cast<int>(g.files.size()) - 1 : 0) << c.live;
    }
    EXPECT_EQ(groupOf["Disks/win-disk"]->files.size(), 10u);
}
