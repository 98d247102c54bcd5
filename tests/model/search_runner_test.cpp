// The search runner: one search after a pause in typing, with the last
// query; a blank query clears at once; without a tree the home folder search
// answers; a superseded search stores nothing.
#include "storage/search/metadata_search.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

SearchQuery text(const std::string& t)
{
    SearchQuery q;
    q.text = t;
    return q;
}

class SearchRunnerTest : public ModelTest {
protected:
    void loadTree()
    {
        TreeBuilder b("/srv/files");
        b.file("notes/alpha.txt", 4000);
        b.file("notes/beta.txt", 5000);
        b.file("media/gamma.mp4", 9000);
        b.file("media/gamma-cut.mp4", 3000);
        b.finish();
        model->setRoot(NodeRef(b.tree(), b.root()));
    }

    // Every list of results the model stored, by hit names.
    std::vector<std::vector<std::string>> stored;
    void recordResults()
    {
        QObject::connect(&model->search(), &SearchState::resultsChanged, [this] {
            std::vector<std::string> names;
            for (const auto& hit : model->search().results())
                names.push_back(hit.name);
            stored.push_back(names);
        });
    }
};

TEST_F(SearchRunnerTest, QueriesTypedInQuickSuccessionRunOneSearchWithTheLast)
{
    loadTree();
    recordResults();
    for (const char* q : {"alp", "bet", "gam"}) {
        model->search().setQuery(text(q));
        EXPECT_TRUE(model->search().isSearching());
        spinFor(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    spinFor(std::chrono::milliseconds(300));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (std::vector<std::string>{"gamma.mp4", "gamma-cut.mp4"}));
    EXPECT_EQ(model->search().matchCount(), 2);
    EXPECT_EQ(model->search().matchBytes(), 12000);
}

TEST_F(SearchRunnerTest, ABlankQueryClearsAtOnceAndRunsNothing)
{
    loadTree();
    model->search().setQuery(text("alpha"));
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    ASSERT_EQ(model->search().results().size(), 1u);

    recordResults();
    model->search().setQuery(text(" \t "));
    EXPECT_TRUE(model->search().results().empty());
    EXPECT_FALSE(model->search().isSearching());
    EXPECT_EQ(model->search().matchCount(), 0);
    EXPECT_EQ(model->search().matchBytes(), 0);
    spinFor(std::chrono::milliseconds(400));
    EXPECT_EQ(stored.size(), 1u); // the clearing only
}

TEST_F(SearchRunnerTest, FiltersAloneAreAQueryAndTheFolderScopeFollowsTheMap)
{
    loadTree();
    SearchQuery big;
    big.minimumSize = 4500;
    model->search().setQuery(big);
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    EXPECT_EQ(model->search().matchCount(), 4); // beta.txt, gamma.mp4 and both folders

    const NodeRef notes = model->root().sibling(model->root()->find("/srv/files/notes"));
    model->drill(notes);
    model->search().setInCurrentFolder(true);
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    ASSERT_EQ(model->search().results().size(), 1u);
    EXPECT_EQ(model->search().results()[0].name, "beta.txt");

    model->drillBack(-1); // back at the root: the search follows
    EXPECT_TRUE(model->search().isSearching());
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    EXPECT_EQ(model->search().matchCount(), 4);
}

TEST_F(SearchRunnerTest, WithoutATreeTheHomeFolderSearchAnswers)
{
    writeFile(home() / "Documents/holiday-plan.txt", 3000);
    writeFile(home() / "Documents/other.txt", 3000);
    model->search().setQuery(text("holiday"));
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    ASSERT_EQ(model->search().results().size(), 1u);
    EXPECT_EQ(model->search().results()[0].path, (home() / "Documents/holiday-plan.txt").string());
    EXPECT_EQ(model->search().matchCount(), 1);
    EXPECT_EQ(model->search().matchBytes(), model->search().results()[0].size);
}

TEST_F(SearchRunnerTest, ASupersededSearchStoresNothing)
{
    loadTree();
    recordResults();
    model->search().setQuery(text("alpha"));
    // Let the pause pass without delivering anything, then let the timer
    // start the search and give the worker time to answer; its answer now
    // waits in the GUI thread's queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(stored.empty());
    model->search().setQuery(text("beta"));
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    spinFor(std::chrono::milliseconds(200));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], std::vector<std::string>{"beta.txt"});
}

// Without a tree each search walks the home folder: a burst of keystrokes
// walks it once, and a walk the user typed past stops at once, even while a
// folder holds it, instead of running to the end of its time.
TEST_F(SearchRunnerTest, HomeFolderSearchesRunOncePerPauseAndStopWhenSuperseded)
{
    writeFile(home() / "Documents/holiday-plan.txt", 3000);
    writeFile(home() / "Stuck/holiday-stuck.txt", 3000);
    const std::string homePath = home().string();
    const std::string stuck = (home() / "Stuck").string();
    struct Walks {
        std::atomic<int> started{0};
        Gate stuckFolder;
        std::atomic<bool> holdStuck{false};
    };
    auto walks = std::make_shared<Walks>();
    MetadataSearch::setFolderHook([walks, homePath, stuck](const std::string& folder) {
        if (folder == homePath)
            ++walks->started;
        if (folder == stuck && walks->holdStuck.exchange(false))
            walks->stuckFolder.wait();
    });
    // Only a cancel can end a walk held by the stuck folder before the test does.
    MetadataSearch::setDefaultBudgetForTesting(600);
    struct Restore {
        std::shared_ptr<Walks> walks;
        ~Restore()
        {
            walks->stuckFolder.release();
            MetadataSearch::setFolderHook({});
            MetadataSearch::setDefaultBudgetForTesting(0);
        }
    } restore{walks};

    for (const char* typed : {"h", "ho", "hol", "holi", "holid", "holiday"})
        model->search().setQuery(text(typed));
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(walks->started.load(), 1);
    ASSERT_EQ(model->search().results().size(), 2u);

    // The next walk hangs in one folder; typing on supersedes it.
    walks->holdStuck = true;
    model->search().setQuery(text("holiday-"));
    ASSERT_TRUE(waitUntil([&] { return walks->stuckFolder.waiting.load() == 1; }));
    const int running = backgroundJobsRunning();
    EXPECT_GE(running, 1);
    model->search().setQuery(text("holiday-plan"));
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching(); }));
    ASSERT_EQ(model->search().results().size(), 1u);
    EXPECT_EQ(model->search().results()[0].name, "holiday-plan.txt");
    // The superseded walk gave up while its folder still hangs.
    EXPECT_TRUE(waitUntil([&] { return backgroundJobsRunning() == 0; }, std::chrono::milliseconds(20000)));
    EXPECT_EQ(walks->stuckFolder.waiting.load(), 1);
}

TEST_F(SearchRunnerTest, StartingAScanCancelsAWaitingSearch)
{
    loadTree();
    writeFile(home() / "data/alpha-new.txt", 100);
    model->search().setQuery(text("alpha"));
    model->startScan((home() / "data").string());
    EXPECT_FALSE(model->search().isSearching());
    EXPECT_TRUE(model->search().results().empty());
    // When the scan ends the search runs over the new tree.
    ASSERT_TRUE(waitUntil([&] { return model->scanState().isDone(); }));
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching() && !model->search().results().empty(); }));
    EXPECT_EQ(model->search().results()[0].name, "alpha-new.txt");
}

} // namespace
