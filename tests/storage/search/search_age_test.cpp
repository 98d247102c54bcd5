/*
 * Checks the age filter of the search, from the coarse time kept in a tree node up to the hits of
 * a whole query. A node stores a range instead of an exact time; a range clear of the cut-off
 * decides at once, and one that holds it sends the question to the file system. The trees are
 * built in memory, so recorded times and files on disk can disagree on purpose. The last test
 * calls modifiedBefore directly in a child process that is short of address space.
 */
#include "storage/search/search_engine.h"

#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include "storage/search/search_age.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>

using namespace corvalinth;
using corvalinth::testing::TreeBuilder;

TEST(SearchAgeRecorded, CoarseModificationTimeInTheNode)
{
    constexpr std::int64_t y2000 = 946'684'800;
    constexpr std::int64_t step = 16 * 86'400;
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t seconds;
        std::int64_t earliest;
        std::int64_t latest;
    };
    // The earliest bound belongs to a range and the latest does not: y2000 + step already opens
    // the next one. For 1,700,000,000 the division gives step 544, so the range runs from
    // 1,698,710,400 to 1,700,092,800.
    const Case cases[] = {
        {0, min, y2000},
        {-5, min, y2000},
        {y2000 - 1, min, y2000},
        {y2000, y2000, y2000 + step},
        {y2000 + step - 1, y2000, y2000 + step},
        {y2000 + step, y2000 + step, y2000 + 2 * step},
        {1'700'000'000, y2000 + (1'700'000'000 - y2000) / step * step,
         y2000 + ((1'700'000'000 - y2000) / step + 1) * step},
        {y2000 + 1021 * step, y2000 + 1021 * step, max}, // from 2044 on, one open range
        {4'000'000'000, y2000 + 1021 * step, max},
    };
    TreeBuilder b("/r");
    FileNode* file = b.file("f", 1);
    FileNode* folder = b.folder("d");
    b.finish();
    // A node without a recorded time has no range at all, unlike one set to 0, which gets the open
    // range before 2000.
    EXPECT_FALSE(file->modificationTimeRange());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        for (FileNode* node : {file, folder}) {
            node->setModificationTime(c.seconds);
            auto range = node->modificationTimeRange();
            ASSERT_TRUE(range);
            EXPECT_EQ(range->earliest, c.earliest);
            EXPECT_EQ(range->latest, c.latest);
        }
    }
    // The spare bits leave the rest of the node alone.
    EXPECT_EQ(folder->parent(), b.root());
    EXPECT_TRUE(folder->isDirectory());
    EXPECT_EQ(file->kind(), FileKind::other);
    EXPECT_EQ(file->path(), "/r/f");
}

class SearchAgeTest : public corvalinth::testing::TempHomeTest {};

TEST_F(SearchAgeTest, RecordedTimesDecideAndTheFileSystemSettlesTheRest)
{
    namespace fs = std::filesystem;
    const fs::path root = home() / "data";
    const std::int64_t now = ::time(nullptr);
    auto onDisk = [&](const std::string& name, std::int64_t modified) {
        fs::create_directories(root);
        // The temporary stream closes at the end of this statement, so no later write can disturb
        // the time set below.
        std::ofstream(root / name) << "x";
        timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root / name).c_str(), times, 0), 0);
    };
    // The files on disk sit one day either side of this, so the seconds that pass before the
    // search runs cannot change their side.
    const std::int64_t cutoff = now - 30 * 86'400;
    onDisk("near-old", cutoff - 86'400);
    onDisk("near-new", cutoff + 86'400);
    onDisk("recorded-new-but-old-on-disk", now - 400 * 86'400);

    TreeBuilder b(root.string());
    // Recorded far from the cut-off: decided without the disk (none of these exist there).
    b.file("ancient", 10)->setModificationTime(now - 400 * 86'400);
    b.file("recent", 10)->setModificationTime(now - 86'400);
    // Recorded in the step that holds the cut-off: the file system decides.
    b.file("near-old", 10)->setModificationTime(cutoff);
    b.file("near-new", 10)->setModificationTime(cutoff);
    b.file("near-gone", 10)->setModificationTime(cutoff);
    // The scan's record wins when it is decisive.
    b.file("recorded-new-but-old-on-disk", 10)->setModificationTime(now - 86'400);
    b.finish();

    CancelFlag flag;
    SearchQuery query;
    query.olderThanDays = 30;
    SearchOutcome outcome = SearchEngine::search(query, b.root(), 500, flag);
    std::vector<std::string> names;
    for (const auto& hit : outcome.hits)
        names.push_back(hit.name);
    std::sort(names.begin(), names.end());
    // near-old passes through its time on disk, near-new fails by it, and near-gone has no file to
    // ask and is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"ancient", "near-old"}));
}

TEST(SearchAgeRecorded, AgeQueriesKeepRelevanceAndFolding)
{
    const std::int64_t old = ::time(nullptr) - 400 * 86'400;
    TreeBuilder b("/r");
    b.file("alpha beta/beta.txt", 100)->setModificationTime(old);
    b.file("alpha beta/sub beta/beta2.bin", 30)->setModificationTime(old);
    b.file("alpha beta/alpha beta 2.txt", 7)->setModificationTime(::time(nullptr));
    b.file("zeta/alpha/beta.md", 9)->setModificationTime(old);
    // Folders are subject to the age filter too, so each gets a recorded time of its own.
    b.folder("alpha beta")->setModificationTime(old);
    b.folder("alpha beta/sub beta")->setModificationTime(old);
    b.folder("zeta")->setModificationTime(old);
    b.folder("zeta/alpha")->setModificationTime(old);
    b.finish();

    CancelFlag flag;
    SearchQuery query;
    query.text = "alpha beta";
    query.olderThanDays = 30;
    SearchOutcome outcome = SearchEngine::search(query, b.root(), 500, flag);
    ASSERT_EQ(outcome.hits.size(), 2u);
    EXPECT_EQ(outcome.hits[0].name, "alpha beta");
    EXPECT_EQ(outcome.hits[0].relevance, 1000);
    // The three are beta.txt, the folder sub beta and beta2.bin. Their sizes add up to 100 + 30 +
    // 30 = 160, as the folder counts with its content and the file in it counts again.
    EXPECT_EQ(outcome.hits[0].containedMatches, 3);
    EXPECT_EQ(outcome.hits[0].containedBytes, 160);
    EXPECT_EQ(outcome.hits[1].name, "beta.md");
    EXPECT_EQ(outcome.hits[1].relevance, 200);
    EXPECT_EQ(outcome.totalMatches, 2); // the new file inside is not old enough
    // The first hit counts with its full folder size, 100 + 30 + 7 = 137, including the new file
    // that is no match itself. beta.md adds 9.
    EXPECT_EQ(outcome.totalBytes, 137 + 9);
}

// When no helper thread can be had (a process at its limit), the age test
// must still answer from the calling thread instead of ending the process.
TEST(SearchAgeThreads, AnswersWhenNoHelperThreadCanStart)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizers reserve address space of their own";
#else
    corvalinth::testing::TempFolder folder;
    TreeBuilder b(folder.str());
    std::vector<const FileNode*> nodes;
    for (int i = 0; i < 6000; ++i)
        nodes.push_back(b.file("f" + std::to_string(i), 1));
    auto tree = b.finish();
    // Two real files, one old and one new; the rest do not exist and fail.
    for (const char* name : {"f7", "f5000"}) {
        std::ofstream(folder.path() / name) << "x";
    }
    // f7 goes back to second 1,000,000, before the limit of 2,000,000 used below, while f5000
    // keeps its current time.
    struct timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder.path() / "f7").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    for (const FileNode* n : nodes)
        (void)n->path(); // warm up the allocator before the limit

    // The address space limit would stay with the test process, so it is set in a child, which
    // reports through its exit code. _exit skips the exit handlers and buffered output inherited
    // from the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leave room for small allocations but none for a thread stack.
        std::ifstream status("/proc/self/status");
        std::string line;
        long kb = 0;
        while (std::getline(status, line))
            if (line.starts_with("VmSize:"))
                kb = std::stol(line.substr(7));
        // VmSize is given in kB, so the limit is the present size plus 2 MiB. At 100,000 kB that
        // makes 102,048 * 1024 = 104,497,152 bytes, too little for a usual thread stack of 8 MiB.
        struct rlimit limit = {static_cast<rlim_t>(kb + 2048) * 1024, static_cast<rlim_t>(kb + 2048) * 1024};
        if (kb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        CancelFlag cancel;
        std::optional<std::vector<std::uint8_t>> answer;
        try {
            answer = modifiedBefore(nodes, 2'000'000.0, cancel);
        } catch (...) {
            ::_exit(6); // the failure escaped to the caller
        }
        if (!answer)
            ::_exit(4);
        // The answer holds one flag per node in the order of nodes. Only index 7 may be 1; the new
        // file and the missing ones must be 0.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if ((*answer)[i] != (i == 7 ? 1 : 0))
                ::_exit(5);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exception that escapes a thread ends the child by a signal, not by an exit code, so this
    // is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the age test ended the process (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}
