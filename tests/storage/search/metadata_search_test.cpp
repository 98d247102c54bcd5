/*
 * Checks the name search over the home folder by building small real trees in a temporary home and
 * comparing the paths that come back. MetadataSearch is called directly, through run or with a
 * time budget through start, and SearchEngine::spotlight is called for its filters and size order.
 * Where find(1) follows the same rules, its output is the reference. Environment variables and the
 * folder hook belong to the whole process, so tests set them before they search.
 */
#include "storage/search/metadata_search.h"

#include "platform/xdg_paths.h"
#include "storage/search/search_engine.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

using namespace corvalinth;
using corvalinth::testing::runCommand;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;
using corvalinth::testing::TmpfsMount;

namespace {

class MetadataSearchTest : public corvalinth::testing::TempHomeTest {
protected:
    void TearDown() override
    {
        // The hook may still hold a lambda that refers to locals of the test body, which has ended
        // by now, so it is dropped first.
        MetadataSearch::setFolderHook(nullptr);
        TempHomeTest::TearDown();
    }

    std::vector<std::string> sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    // What find(1) reports for the same question, as absolute paths.
    std::vector<std::string> findPaths(const std::string& term)
    {
        // -xdev keeps find on one file system, and the -path test drops hidden entries and
        // whatever lies below them. The term enters the shell text unescaped, so pass plain words
        // without quotes or wildcards.
        std::string out =
            runCommand("cd '" + home().string() + "' && find . -xdev -iname '*" + term + "*' ! -path '*/.*'");
        std::vector<std::string> paths;
        std::istringstream lines(out);
        // find prints ./Documents/a.txt; cutting the dot and prefixing the home gives the absolute
        // form that run returns. The bare dot for the home itself is too short and is skipped.
        for (std::string line; std::getline(lines, line);)
            if (line.size() > 2)
                paths.push_back(home().string() + line.substr(1));
        return sorted(paths);
    }
};

} // namespace

TEST_F(MetadataSearchTest, FindsWhatFindFindsAndIgnoresDiacritics)
{
    writeText(home() / "Documents/Report-2024.txt", "a");
    writeText(home() / "Documents/old REPORT.pdf", "a");
    writeText(home() / "Documents/notes.md", "a");
    writeText(home() / "Pictures/Reports/a.jpg", "a");
    writeText(home() / "Pictures/Reports/deep/x/report", "a");
    writeText(home() / ".hidden/report.txt", "a");   // inside a hidden folder
    writeText(home() / "Music/.report-hidden", "a"); // a hidden file
    writeText(home() / "Documents/r\xc3\xa9sum\xc3\xa9.pdf", "a");
    writeText(home() / "Documents/R\xc3\x89SUM\xc3\x89-old.txt", "a");
    writeText(home() / ("Documents/report-" + corvalinth::testing::nonUtf8Name()), "a");
    fs::create_symlink("/etc", home() / "Documents/report-link");
    fs::create_symlink(home() / "Pictures", home() / "linked"); // never followed

    auto found = MetadataSearch::run("report", 600);
    EXPECT_EQ(sorted(found), findPaths("report"));
    // The six are the two reports in Documents, the name that is not valid UTF-8, report-link
    // itself, the folder Pictures/Reports and the file deep/x/report. The count also catches both
    // sides being empty.
    EXPECT_EQ(found.size(), 6u);

    // The accented letters take two bytes each in UTF-8 and differ between the cases, so ASCII
    // case folding alone would miss both names. find does not fold accents and cannot be the
    // reference here.
    auto accents = sorted(MetadataSearch::run("resume", 600));
    EXPECT_EQ(accents, sorted({(home() / "Documents/R\xc3\x89SUM\xc3\x89-old.txt").string(),
                               (home() / "Documents/r\xc3\xa9sum\xc3\xa9.pdf").string()}));
    EXPECT_EQ(MetadataSearch::run("RÉSUMÉ", 600).size(), 2u);

    // The walk stops once it holds as many paths as asked for.
    EXPECT_EQ(MetadataSearch::run("report", 2).size(), 2u);
}

TEST_F(MetadataSearchTest, LeavesOutTheTrashAndTheProgramsOwnFiles)
{
    // Visible data and configuration homes, so only the exclusion keeps them out.
    setenv("XDG_DATA_HOME", (home() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home() / "config").c_str(), 1);
    // These paths are asked for after both setenv calls, so the files land in the visible homes
    // where a walk would meet them.
    writeText(platform::settingsFile(), "[General]\n");
    writeText(fs::path(platform::scansFolder()) / "last-scan.json", "{}");
    writeText(fs::path(platform::ownSupportFolder()) / "corvalinth-state", "{}");
    writeText(home() / "data/Trash/files/corvalinth-notes.txt", "a");
    writeText(home() / "Documents/corvalinth-notes.txt", "a");

    EXPECT_EQ(MetadataSearch::run("corvalinth", 600),
              std::vector<std::string>{(home() / "Documents/corvalinth-notes.txt").string()});
    EXPECT_TRUE(MetadataSearch::run("vestrami", 600).empty());
    EXPECT_TRUE(MetadataSearch::run("last-scan", 600).empty());
    EXPECT_EQ(SearchEngine::spotlight(SearchQuery{"corvalinth", 0, {}, false, std::nullopt}, 200).size(), 1u);
}

TEST_F(MetadataSearchTest, HangingFolderEndsAtTheBudgetWithOneAnswer)
{
    writeText(home() / "A/report-a.txt", "a");
    writeText(home() / "Slow/report-slow.txt", "a");
    writeText(home() / "Z/report-z.txt", "a");

    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> hookReturned{false};
    // Blocks the thread that reports Slow and returns at once for other folders. The wait
    // predicate covers spurious wake-ups and a release that comes before the wait.
    MetadataSearch::setFolderHook([&](const std::string& folder) {
        if (!folder.ends_with("/Slow"))
            return;
        {
            std::unique_lock guard(lock);
            released.wait(guard, [&] { return release; });
        }
        // Last touch of this test's locals: the lock is released by now.
        hookReturned = true;
    });

    std::atomic<int> answers{0};
    std::vector<std::string> answer;
    std::mutex answerLock;
    auto started = std::chrono::steady_clock::now();
    MetadataSearch::start(
        "report", 600,
        [&](std::vector<std::string> paths) {
            // The list is filled before the counter moves, so once the polling loop sees a count
            // it can take this lock and read a complete answer.
            std::lock_guard guard(answerLock);
            answer = std::move(paths);
            answers += 1;
        },
        0.5);
    // The ten-second cap only keeps a search that never answers from hanging the test. The answer
    // is due at about 0.5 seconds, the budget passed to start.
    while (answers == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(waited, 0.45);
    EXPECT_LT(waited, 3.0);
    {
        std::lock_guard guard(answerLock);
        // The file in Z is expected too: one stuck folder must not hold up its siblings.
        EXPECT_EQ(sorted(answer), sorted({(home() / "A/report-a.txt").string(), (home() / "Z/report-z.txt").string()}));
    }

    // Let the stuck walker go; it finds more but must not answer again.
    {
        std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    // The hook uses the mutex, the condition variable and the flag by reference, so the test body
    // must not end before the hook is done with them.
    while (!hookReturned)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Gives the freed walker time to deliver a second answer, which the counter would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(answers, 1);
}

TEST_F(MetadataSearchTest, HomeSearchAppliesTheTreeFilters)
{
    writeFile(home() / "Videos/report-big.mp4", 200'000);
    writeFile(home() / "Videos/report-small.mp4", 10'000);
    writeFile(home() / "Docs/report.pdf", 50'000);
    fs::create_directories(home() / "Docs/report-folder");
    writeFile(home() / "Docs/other.pdf", 500'000);

    auto names = [](const std::vector<SearchHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) {
            out.push_back(h.name);
            EXPECT_EQ(h.relevance, 0);
        }
        return out;
    };
    auto query = [](std::string text) {
        SearchQuery q;
        q.text = std::move(text);
        return q;
    };

    // Blanks around the text are trimmed and hits come largest first: 200,000, 50,000, 10,000,
    // then the folder at 0. other.pdf is larger still, but its name does not match.
    EXPECT_EQ(names(SearchEngine::spotlight(query("  report "), 200)),
              (std::vector<std::string>{"report-big.mp4", "report.pdf", "report-small.mp4", "report-folder"}));
    EXPECT_EQ(names(SearchEngine::spotlight(query("report"), 2)),
              (std::vector<std::string>{"report-big.mp4", "report.pdf"}));

    // Blank text gives no hits, even with a size filter that could select files by itself.
    SearchQuery blank = query("  ");
    blank.minimumSize = 1;
    EXPECT_TRUE(SearchEngine::spotlight(blank, 200).empty());

    SearchQuery sized = query("report");
    sized.minimumSize = 1; // folders have size 0 here, so none passes
    EXPECT_EQ(names(SearchEngine::spotlight(sized, 200)),
              (std::vector<std::string>{"report-big.mp4", "report.pdf", "report-small.mp4"}));

    SearchQuery videos = query("report");
    videos.kinds = {FileKind::video};
    EXPECT_EQ(names(SearchEngine::spotlight(videos, 200)),
              (std::vector<std::string>{"report-big.mp4", "report-small.mp4"}));

    SearchQuery folders = query("report");
    folders.foldersOnly = true;
    folders.kinds = {FileKind::directory};
    EXPECT_EQ(names(SearchEngine::spotlight(folders, 200)), (std::vector<std::string>{"report-folder"}));

    // The whole text, token included, is what names must contain.
    EXPECT_TRUE(SearchEngine::spotlight(query("report ext:pdf"), 200).empty());
    EXPECT_EQ(names(SearchEngine::spotlight(query(".pdf"), 200)),
              (std::vector<std::string>{"other.pdf", "report.pdf"}));

    // Access and modification time both go back 90 days, past the 30-day limit below. The other
    // entries were made moments ago, so report.pdf alone passes.
    timespec old[2] = {{::time(nullptr) - 90 * 86'400L, 0}, {::time(nullptr) - 90 * 86'400L, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (home() / "Docs/report.pdf").c_str(), old, 0), 0);
    SearchQuery aged = query("report");
    aged.olderThanDays = 30;
    EXPECT_EQ(names(SearchEngine::spotlight(aged, 200)), (std::vector<std::string>{"report.pdf"}));
}

TEST_F(MetadataSearchTest, HomeFolderThatIsALink)
{
    writeText(home() / "real/Documents/report.txt", "a");
    fs::create_symlink(home() / "real", home() / "linkhome");
    setenv("HOME", (home() / "linkhome").c_str(), 1);
    // The walk must enter a home that is itself a link, although it does not follow links found
    // inside. The result keeps the linkhome spelling instead of resolving it to real.
    EXPECT_EQ(MetadataSearch::run("report", 600),
              std::vector<std::string>{(home() / "linkhome/Documents/report.txt").string()});
}

TEST_F(MetadataSearchTest, OtherFileSystemIsListedNotEntered)
{
    const fs::path mountPoint = home() / "report-mount";
    fs::create_directories(mountPoint);
    TmpfsMount tmpfs(mountPoint, "1m");
    // Without the mount, report-inside.txt would lie on the home's own file system and rightly be
    // found, so there would be nothing to check.
    if (!tmpfs.mounted())
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    writeText(mountPoint / "report-inside.txt", "a");
    writeText(home() / "Documents/report.txt", "a");

    auto found = MetadataSearch::run("report", 600);
    EXPECT_EQ(sorted(found), findPaths("report"));
    // The mount point matches by its own name and is listed, while the file below it is not.
    EXPECT_EQ(sorted(found), sorted({mountPoint.string(), (home() / "Documents/report.txt").string()}));
}
