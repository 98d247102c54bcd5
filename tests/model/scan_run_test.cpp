// A scan through the model with the real scanner on real folders: the tree
// it shows, what a newer scan or a cancel leaves, and the history it writes
// only for a complete scan that is still current.
#include "model/scan_run.h"
#include "platform/session_services.h"
#include "platform/xdg_paths.h"
#include "storage/history/scan_cache.h"
#include "storage/history/snapshot.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

// Scans real folders under the test's home folder. Tests that need a scan to stand still at a
// known point hold it with a Gate in a scanner or history hook.
class ScanRunTest : public ModelTest {
protected:
    // Hooks and the stall timeout are not tied to one model, so they would carry over into the
    // next test if they were not reset here.
    void TearDown() override
    {
        ScanRunTesting::reset();
        ModelTest::TearDown();
    }

    // A small tree of folders and files below the home folder.
    fs::path makeTree(const std::string& name)
    {
        // 44 files in all: two documents, one video, 40 empty logs and one file at the top.
        // Several tests hold the scan in the folders below the root, so the tree needs at least
        // one.
        const fs::path root = home() / name;
        writeFile(root / "docs/a.txt", 5000);
        writeFile(root / "docs/b.txt", 7000);
        allocateFile(root / "videos/clip.mp4", 3'000'000);
        createEmptyFiles(root / "many", 40, "f%d.log");
        writeFile(root / "top.bin", 100);
        return root;
    }

    // Waits for exactly this kind: a scan that fails while Done is awaited lets the wait run out.
    bool waitForState(ScanState::Kind kind)
    {
        return waitUntil([&] { return model->scanState().kind() == kind; });
    }

    // History has two parts, the saved scan and the snapshots, and either one counts. An existing
    // but empty snapshots folder does not, and the existence check comes first because is_empty
    // throws on a missing path.
    static bool historyWritten()
    {
        const fs::path snapshots = platform::snapshotsFolder();
        return fs::exists(ScanCache::filePath()) || (fs::exists(snapshots) && !fs::is_empty(snapshots));
    }
};

TEST_F(ScanRunTest, AScanReachesDoneWithTheEnginesTotalsAndWritesItsHistory)
{
    const fs::path root = makeTree("data");
    QSignalSpy stateSpy(model.get(), &AppModel::scanStateChanged);
    model->startScan(root.string());
    EXPECT_TRUE(model->scanState().isScanning());
    EXPECT_TRUE(ScanRunTesting::scanner(*model));
    ASSERT_TRUE(waitForState(ScanState::Done));

    // A second, independent scan of the unchanged folder gives the expected totals, so no sizes
    // that depend on the file system are written into the test.
    const ScanResult engine = scanBlocking(root.string());
    ASSERT_TRUE(model->root());
    EXPECT_EQ(model->root()->size(), engine.root->size());
    EXPECT_EQ(model->root()->storedFileCount(), engine.root->storedFileCount());
    EXPECT_EQ(model->root()->path(), root.string());
    EXPECT_EQ(model->progress().filesSeen, engine.progress.filesSeen);
    EXPECT_EQ(model->unreadableCount(), 0);
    EXPECT_FALSE(model->lastScanWasPartial());
    // Finished while the overview showed: the storage map takes over.
    EXPECT_EQ(model->pane(), Pane::Treemap);
    EXPECT_EQ(stateSpy.count(), 2); // scanning, done

    // History is written after the state has become Done, so both parts are waited for instead of
    // checked at once.
    ASSERT_TRUE(waitUntil([] { return fs::exists(ScanCache::filePath()); }));
    ASSERT_TRUE(waitUntil([&] { return Snapshot::previous(root.string()).has_value(); }));
    auto saved = ScanCache::load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rootPath, root.string());
}

TEST_F(ScanRunTest, AScanFinishingOnAnotherPaneLeavesThePaneAndRerunsAPendingSearch)
{
    const fs::path root = makeTree("data");
    model->setPane(Pane::Search);
    model->startScan(root.string());
    // Set while the scan still runs; the hit can only come from the search that runs again once
    // the tree has arrived.
    model->search().setQuery(SearchQuery{"clip", 0, {}, false, std::nullopt});
    ASSERT_TRUE(waitForState(ScanState::Done));
    EXPECT_EQ(model->pane(), Pane::Search);
    ASSERT_TRUE(waitUntil([&] { return !model->search().isSearching() && !model->search().results().empty(); }));
    EXPECT_EQ(model->search().results().front().path, (root / "videos/clip.mp4").string());
}

TEST_F(ScanRunTest, OfTwoQuickStartsOnlyTheSecondIsApplied)
{
    const fs::path first = makeTree("first");
    const fs::path second = makeTree("second");
    std::vector<std::string> shownRoots;
    QObject::connect(model.get(), &AppModel::rootChanged, [&] {
        if (model->root())
            shownRoots.push_back(model->root()->path());
    });
    model->startScan(first.string());
    // The event loop does not run between the two starts, so whatever the first scan queued is
    // delivered only after the second has replaced it.
    model->startScan(second.string());
    ASSERT_TRUE(waitForState(ScanState::Done));
    // Gives late events of the first scan time to arrive, so that applying them would show up in
    // shownRoots.
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(shownRoots, std::vector<std::string>{second.string()});
    EXPECT_EQ(model->scanRootPath(), second.string());
    EXPECT_TRUE(model->scanState().isDone());
}

// The order is first, second, first again: the first progress signal starts the second scan, and
// the second scan's root starts the first folder once more. Both restarts happen while the model
// is still sending a signal.
TEST_F(ScanRunTest, AReaderMayStartAnotherScanFromInsideAnEvent)
{
    const fs::path first = makeTree("first");
    const fs::path second = makeTree("second");
    bool restarted = false;
    QObject::connect(model.get(), &AppModel::progressChanged, [&] {
        if (!restarted) {
            // Set before startScan so that a signal sent during that call cannot start yet another
            // scan; rootRestarted below works the same way.
            restarted = true;
            model->startScan(second.string());
        }
    });
    bool rootRestarted = false;
    QObject::connect(model.get(), &AppModel::rootChanged, [&] {
        if (!rootRestarted && model->root() && model->root()->path() == second.string()) {
            rootRestarted = true;
            model->startScan(first.string()); // from inside the end of a scan
        }
    });
    model->startScan(first.string());
    ASSERT_TRUE(waitUntil([&] { return rootRestarted && model->scanState().isDone(); }));
    spinFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(restarted);
    EXPECT_EQ(model->root()->path(), first.string());
    EXPECT_TRUE(model->scanState().isDone());
}

TEST_F(ScanRunTest, CancelLeavesNoTreeAnIdleStateAndNoHistory)
{
    const fs::path root = makeTree("data");
    auto gate = std::make_shared<Gate>();
    ScanRunTesting::setScannerHook([gate, rootPath = root.string()](Scanner& scanner) {
        scanner.setFolderHook([gate, rootPath](const std::string& path) {
            // The root is listed freely and the folders below it are held, which keeps the scan
            // running until the gate opens.
            if (path != rootPath)
                gate->wait();
        });
    });
    model->startScan(root.string());
    ASSERT_TRUE(waitUntil([&] { return gate->waiting > 0; }));
    model->cancelScan();
    // Checked without running the event loop: cancelScan resets the model itself and does not wait
    // for the held scanner threads.
    EXPECT_TRUE(model->scanState().isIdle());
    EXPECT_FALSE(model->root());
    EXPECT_FALSE(ScanRunTesting::scanner(*model));
    EXPECT_EQ(model->progress().filesSeen, 0);
    // Only now can the held threads go on. Whatever they still report belongs to a cancelled scan
    // and must change nothing.
    gate->release();
    spinFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(model->scanState().isIdle());
    EXPECT_FALSE(model->root());
    EXPECT_FALSE(historyWritten());
}

// A scan cancelled in the moment between its end and its analysis: the
// analysis, finishing later, leaves neither the growth it found nor the
// other volumes it met.
TEST_F(ScanRunTest, AnAnalysisEndingAfterItsScanWasRetiredAppliesNothing)
{
    // Each case pairs a folder with a check that its analysis found something. The check must fail
    // after the cancelled scan and hold after an undisturbed one.
    struct Case {
        const char* name;
        std::function<std::string()> prepare; // the folder to scan, after any earlier scan it needs
        std::function<bool(AppModel&)> analysisFoundSomething;
    };
    const fs::path data = makeTree("data");
    const Case cases[] = {
        {"a folder that grew since its last scan",
         [&] {
             allocateFile(data / "videos/old.mp4", 60'000'000);
             model->startScan(data.string());
             EXPECT_TRUE(waitForState(ScanState::Done));
             // The snapshot is written after Done. Without this wait the next scan could find
             // nothing to compare with and would report no growth.
             EXPECT_TRUE(waitUntil([&] { return Snapshot::previous(data.string()).has_value(); }));
             // 160,000,000 bytes is above the 100,000,000 from which growth gets a row.
             allocateFile(data / "videos/new.mp4", 160'000'000);
             model = AppModel::make();
             return data.string();
         },
         [](AppModel& m) { return !m.history().growth().empty(); }},
        // Every system mounts something below /dev (its terminals, its shared memory).
        {"a folder holding other volumes", [] { return std::string("/dev"); },
         [](AppModel& m) { return !m.disk().unmeasuredVolumes().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = c.prepare();
        model = AppModel::make();
        // The tree's arrivals are stored just before the analysis starts.
        bool cancelled = false;
        QObject::connect(&model->history(), &HistoryState::arrivalsChanged, [&] {
            // Cancelling may itself change the arrivals and send this signal again, so only the
            // first one acts.
            if (!cancelled) {
                cancelled = true;
                model->cancelScan();
            }
        });
        model->startScan(root);
        ASSERT_TRUE(waitUntil([&] { return cancelled; }));
        // The analysis is a background job: this waits for its end, and the spin after it delivers
        // the result it may have queued.
        ASSERT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
        spinFor(std::chrono::milliseconds(200));
        EXPECT_FALSE(c.analysisFoundSomething(*model));
        EXPECT_TRUE(model->history().growth().empty());
        EXPECT_FALSE(model->history().growthSince().isValid());
        EXPECT_TRUE(model->disk().unmeasuredVolumes().empty());
        EXPECT_FALSE(model->root());
        EXPECT_TRUE(model->scanState().isIdle());

        // The same scan left alone does find something.
        auto probe = AppModel::make();
        probe->startScan(root);
        ASSERT_TRUE(waitUntil([&] { return probe->scanState().isDone(); }));
        EXPECT_TRUE(c.analysisFoundSomething(*probe));
    }
}

// The scanner is cancelled behind the model's back, so its last progress and
// its "cancelled" wait in one drain; a reader of that progress starts another
// scan. The rest of the drain belongs to the retired scan and is dropped.
TEST_F(ScanRunTest, EventsOfARetiredScanLeftInTheSameDrainAreDropped)
{
    const fs::path first = makeTree("first");
    const fs::path second = makeTree("second");
    auto gate = std::make_shared<Gate>();
    // With the closing slash the prefix matches only folders inside "first". Its root passes, and
    // so does all of "second", whose scan must finish while the gate is still shut.
    const std::string firstInside = first.string() + "/";
    ScanRunTesting::setScannerHook([gate, firstInside](Scanner& scanner) {
        scanner.setFolderHook([gate, firstInside](const std::string& path) {
            if (path.rfind(firstInside, 0) == 0)
                gate->wait();
        });
    });
    // Opens the gate on every way out, so a failed ASSERT does not leave scanner threads waiting.
    struct Release {
        std::shared_ptr<Gate> gate;
        ~Release() { gate->release(); }
    } release{gate};

    model->startScan(first.string());
    ASSERT_TRUE(waitUntil([&] { return gate->waiting.load() > 0; }));
    // Delivers the events sent so far, before the recorders below are connected, so that they see
    // only what follows the cancel.
    spinFor(std::chrono::milliseconds(200));
    ASSERT_TRUE(model->scanState().isScanning());

    std::vector<ScanState::Kind> states;
    QObject::connect(model.get(), &AppModel::scanStateChanged, [&] { states.push_back(model->scanState().kind()); });
    bool restarted = false;
    QObject::connect(model.get(), &AppModel::progressChanged, [&] {
        if (!restarted) {
            restarted = true;
            model->startScan(second.string());
        }
    });
    // Its progress and its "cancelled" queue up while the GUI thread sleeps.
    ScanRunTesting::scanner(*model)->cancel();
    // A sleep and not spinFor: a running event loop would deliver the progress on its own, and the
    // "cancelled" would no longer wait behind it in the same drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([&] { return restarted && model->scanState().isDone(); }));
    spinFor(std::chrono::milliseconds(300));
    // Scanning all along (unchanged, so unannounced), then the second scan's end.
    EXPECT_EQ(states, (std::vector<ScanState::Kind>{ScanState::Done}));
    ASSERT_TRUE(model->root());
    EXPECT_EQ(model->root()->path(), second.string());
}

// A scan retired while its history waits to be written writes none.
TEST_F(ScanRunTest, ARetiredScanSavesNoHistory)
{
    const fs::path root = makeTree("data");
    auto gate = std::make_shared<Gate>();
    // Holds the job that writes the history just before it writes, with the scan already Done.
    ScanRunTesting::setHistoryHook([gate] { gate->wait(); });
    struct Release {
        std::shared_ptr<Gate> gate;
        ~Release() { gate->release(); }
    } release{gate};
    model->startScan(root.string());
    ASSERT_TRUE(waitForState(ScanState::Done));
    ASSERT_TRUE(waitUntil([&] { return gate->waiting.load() == 1; }));
    // The state is already Done here, so this retires a finished scan whose history is still to be
    // written.
    model->cancelScan();
    gate->release();
    // Once the job has ended nothing can be written later, so the checks below are final.
    ASSERT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
    EXPECT_FALSE(historyWritten());
    EXPECT_FALSE(Snapshot::previous(root.string()).has_value());
}

TEST_F(ScanRunTest, AStalledScanShowsItsPartialTreeButWritesNoHistory)
{
    const fs::path root = makeTree("data");
    const std::string stuck = (root / "many").string();
    auto gate = std::make_shared<Gate>();
    ScanRunTesting::setStallTimeout(1.0);
    ScanRunTesting::setScannerHook([gate, stuck](Scanner& scanner) {
        scanner.setFolderHook([gate, stuck](const std::string& path) {
            // Only "many" hangs; the other folders are read as usual and make up the partial tree.
            if (path == stuck)
                gate->wait();
        });
    });
    model->startScan(root.string());
    // A stall ends in Done, not Failed: what was read is shown, and the folder that hung is listed
    // in stalledPaths().
    ASSERT_TRUE(waitForState(ScanState::Done));
    EXPECT_TRUE(model->lastScanWasPartial());
    EXPECT_EQ(model->stalledPaths(), std::vector<std::string>{stuck});
    EXPECT_TRUE(model->history().growth().empty());
    // Time in which history would be written if the partial scan were treated as complete.
    spinFor(std::chrono::milliseconds(500));
    gate->release();
    EXPECT_FALSE(historyWritten());
}

TEST_F(ScanRunTest, ASecondScanListsTheFolderThatGrew)
{
    const fs::path root = makeTree("data");
    allocateFile(root / "videos/old.mp4", 60'000'000);
    model->startScan(root.string());
    ASSERT_TRUE(waitForState(ScanState::Done));
    // The second scan compares with this snapshot, so it must be on disk before that scan starts.
    ASSERT_TRUE(waitUntil([&] { return Snapshot::previous(root.string()).has_value(); }));
    EXPECT_TRUE(model->history().growth().empty());
    EXPECT_FALSE(model->history().growthSince().isValid());

    // Rows start at 100,000,000 bytes of growth.
    allocateFile(root / "videos/new.mp4", 160'000'000);
    model->startScan(root.string());
    ASSERT_TRUE(waitForState(ScanState::Done));
    // The scanned folder grew by the same bytes as "videos" inside it, yet only "videos" gets a
    // row.
    ASSERT_EQ(model->history().growth().size(), 1u);
    EXPECT_EQ(model->history().growth().front().path, (root / "videos").string());
    EXPECT_TRUE(model->history().growth().front().previousKnown);
    // At least, not exactly: the folder may grow by somewhat more than the file's own bytes.
    EXPECT_GE(model->history().growth().front().growth(), 160'000'000);
    EXPECT_TRUE(model->history().growthSince().isValid());
    EXPECT_FALSE(model->history().growthCoverageDiffers());
}

TEST_F(ScanRunTest, AnUnreadableRootFailsWithTheScannersMessageAndKeepsNoTree)
{
    const std::string missing = (home() / "not-there").string();
    model->startScan(missing);
    ASSERT_TRUE(waitForState(ScanState::Failed));
    // The message names the full path, which the user sees as the reason for the failure.
    EXPECT_EQ(model->scanState().message(), QString::fromStdString("Can't read " + missing));
    EXPECT_FALSE(model->root());
}

TEST_F(ScanRunTest, AScanHoldsTheSystemActivityWhileItRuns)
{
    struct Activities {
        // The handlers may be called from another thread than the one running the test, so every
        // access takes this lock.
        std::mutex m;
        std::vector<std::string> begun;
        int ended = 0;
    };
    // Shared with the handlers, which stay installed for a while and must not point to a variable
    // of this function.
    auto seen = std::make_shared<Activities>();
    platform::setActivityHandlers(
        [seen](const std::string& reason) {
            std::lock_guard l(seen->m);
            seen->begun.push_back(reason);
            return std::uint64_t{7};
        },
        [seen](std::uint64_t) {
            std::lock_guard l(seen->m);
            ++seen->ended;
        });
    model->startScan(makeTree("data").string());
    ASSERT_TRUE(waitForState(ScanState::Done));
    // The activity may end slightly after the state turns Done, so its end is waited for. The
    // count must be exactly one.
    EXPECT_TRUE(waitUntil([&] {
        std::lock_guard l(seen->m);
        return seen->ended == 1;
    }));
    {
        std::lock_guard l(seen->m);
        EXPECT_EQ(seen->begun, std::vector<std::string>{"Scanning storage"});
    }
    // Replaces the test's handlers, which would otherwise stay in place for the tests that follow.
    platform::installIdleInhibitor();
}

} // namespace
