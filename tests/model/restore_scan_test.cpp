// Restoring the saved last scan: a recent (or whole-disk) scan is shown as it
// was saved, a stale home scan is measured again, and a scan the user starts
// meanwhile always wins.
#include "model/scan_run.h"
#include "storage/history/scan_cache.h"
#include "storage/format/size_format.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"
#include "tests/support/tree_builder.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

// Offset between Unix seconds and the time base of the saved scan's takenAt and arrivalsAsOf:
// subtract it to store a time, add it to get Unix seconds back.
constexpr double kReferenceEpoch = 978'307'200;
constexpr double kDay = 86'400;

double referenceNow()
{
    return static_cast<double>(QDateTime::currentSecsSinceEpoch()) - kReferenceEpoch;
}

// Writes a saved scan straight to disk, so each test picks its age, size, completeness and
// arrivals without running a scan first. The files named in it exist only in the saved data; a
// test that also measures the folder must create real ones itself.
class RestoreScanTest : public ModelTest {
protected:
    // Saves a scan of `rootPath` holding `files` small files, taken `age`
    // seconds ago.
    static ScanCache save(const std::string& rootPath, double age, int files = 3, bool partial = false,
                          std::optional<double> arrivalsAge = std::nullopt)
    {
        TreeBuilder builder(rootPath);
        // Files go round folder0 to folder2 and grow by 4096 bytes each: with the default of
        // three, file0 has 4096 bytes, file1 8192 and file2 12288, one per folder.
        for (int i = 0; i < files; ++i)
            builder.file("folder" + std::to_string(i % 3) + "/file" + std::to_string(i), 4096 * (i + 1));
        builder.finish();
        // Joining "/" and "/usb" would give "//usb", so the whole-disk case names its own mount
        // point. The first test expects these same two paths back as unmeasured volumes.
        const std::string volume = rootPath == "/" ? "/media/usb" : rootPath + "/usb";
        // The 2 is the number of unreadable items; it comes back as unreadableCount() after a
        // restore.
        auto cache = ScanCache::make(*builder.root(), 2, std::nullopt, {volume});
        EXPECT_TRUE(cache);
        // Set after make() so the caller decides the age. A negative age puts the scan in the
        // future.
        cache->takenAt = referenceNow() - age;
        cache->isPartial = partial;
        if (arrivalsAge) {
            cache->arrivalsAsOf = referenceNow() - *arrivalsAge;
            // The times of the arrivals are Unix seconds, while arrivalsAsOf counts from the
            // reference epoch, so the offset is added back before the hours and days are taken
            // off.
            const auto asOf = static_cast<std::int64_t>(*cache->arrivalsAsOf + kReferenceEpoch);
            cache->arrivals = std::vector<ScanCache::CachedArrival>{
                {rootPath + "/folder0/file0", 20'000'000, asOf - 3600},      // within the day
                {rootPath + "/folder1/file1", 30'000'000, asOf - 3 * 86400}, // within the week
            };
        }
        // An ofstream does not create missing folders, so without this the write would fail
        // silently and no scan would be there to restore.
        fs::create_directories(ScanCache::directory());
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test asks for the restore.
        std::ofstream(ScanCache::filePath()) << cache->encode();
        return *cache;
    }
};

TEST_F(RestoreScanTest, TheSavedScansAgeDecidesBetweenRestoringAndMeasuringAgain)
{
    // The home limit is pinned from both sides: 86,340 seconds is still restored, 90,000 seconds
    // is measured again. The whole-disk case is far past that limit and is restored all the same.
    const struct {
        const char* name;
        bool wholeDisk;
        double age;
        bool restored;
    } cases[] = {
        {"home scan of an hour ago", false, 3600, true},
        {"home scan of a day less a minute", false, kDay - 60, true},
        {"whole-disk scan of 30 days ago", true, 30 * kDay, true},
        {"home scan taken in the future", false, -3600, true},
        // Last: the new scan writes its own saved scan when it ends.
        {"home scan of 25 hours ago", false, 25 * 3600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = AppModel::make();
        const std::string root = c.wholeDisk ? "/" : (home() / "saved").string();
        if (!c.wholeDisk)
            writeFile(home() / "saved/now.txt", 100);
        save(root, c.age);
        model->restoreLastScanIfNeeded();
        // Either outcome ends the wait: a restore brings a root while the state stays idle, a new
        // measurement takes the state out of idle first.
        ASSERT_TRUE(waitUntil([&] { return model->root() || !model->scanState().isIdle(); }));
        if (c.restored) {
            EXPECT_TRUE(model->scanState().isIdle());
            ASSERT_TRUE(model->root());
            EXPECT_EQ(model->root()->path(), root);
            EXPECT_EQ(model->scanRootPath(), root);
            EXPECT_EQ(model->unreadableCount(), 2);
            EXPECT_EQ(model->disk().unmeasuredVolumes(),
                      std::vector<std::string>{c.wholeDisk ? "/media/usb" : root + "/usb"});
            // The clock moves on between saving and checking, and whole seconds are cut off, hence
            // the two seconds of tolerance.
            EXPECT_NEAR(static_cast<double>(model->restoredFrom().toSecsSinceEpoch()),
                        referenceNow() + kReferenceEpoch - c.age, 2.0);
            // A measured scan that ends on the overview switches to the storage map; a restored
            // one leaves the pane alone.
            EXPECT_EQ(model->pane(), Pane::Overview);
        } else {
            // Measured again instead: the saved tree is never shown.
            EXPECT_EQ(model->scanRootPath(), root);
            ASSERT_TRUE(waitUntil([&] { return model->scanState().isDone(); }));
            EXPECT_FALSE(model->restoredFrom().isValid());
            ASSERT_TRUE(model->root());
            // now.txt is on disk but not in the saved tree, so finding it proves that the tree was
            // measured.
            EXPECT_NE(model->root()->find(root + "/now.txt"), nullptr);
        }
        model.reset();
        fs::remove(ScanCache::filePath());
    }
}

TEST_F(RestoreScanTest, AScanTheUserStartsWhileTheSavedOneIsReadWins)
{
    // Only a minute old, so it would be restored if the user's scan did not come in between.
    save((home() / "saved").string(), 60);
    writeFile(home() / "fresh/a.txt", 100);
    model->restoreLastScanIfNeeded();
    model->startScan((home() / "fresh").string());
    ASSERT_TRUE(waitUntil([&] { return model->scanState().isDone(); }));
    // Leaves time for a late answer from the reader of the saved scan to arrive and, if it were
    // wrongly applied, to replace the fresh tree.
    spinFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(model->root());
    EXPECT_EQ(model->root()->path(), (home() / "fresh").string());
    EXPECT_FALSE(model->restoredFrom().isValid());
}

// The saved scan is read while the user's own scan is still measuring: it is
// never shown, neither during that scan nor after it.
TEST_F(RestoreScanTest, ASavedScanReadWhileTheUsersScanRunsIsNeverApplied)
{
    const std::string saved = (home() / "saved").string();
    const std::string fresh = (home() / "fresh").string();
    save(saved, 60);
    writeFile(home() / "fresh/inner/a.txt", 100);
    auto gate = std::make_shared<Gate>();
    ScanRunTesting::setScannerHook([gate, fresh](Scanner& scanner) {
        scanner.setFolderHook([gate, fresh](const std::string& path) {
            // The scanned folder itself passes and "inner" is held, so the scan has begun but
            // cannot end before the gate opens.
            if (path != fresh)
                gate->wait();
        });
    });
    // Runs on every way out, including a failed ASSERT, which returns early: the held scanner
    // thread is let go and the hook does not reach the next test.
    struct Unhook {
        std::shared_ptr<Gate> gate;
        ~Unhook()
        {
            gate->release();
            ScanRunTesting::reset();
        }
    } unhook{gate};
    // Notes each root as it is shown, so a saved tree that appeared only briefly would still be
    // caught.
    std::vector<std::string> shownRoots;
    QObject::connect(model.get(), &AppModel::rootChanged, [&] {
        if (model->root())
            shownRoots.push_back(model->root()->path());
    });

    model->restoreLastScanIfNeeded();
    model->startScan(fresh);
    ASSERT_TRUE(waitUntil([&] { return gate->waiting.load() > 0; }));
    // The saved scan has been read and handed over by now.
    ASSERT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
    // Runs the event loop so that anything the reader queued for the GUI thread is delivered
    // before the checks.
    spinFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(model->scanState().isScanning());
    EXPECT_FALSE(model->root());
    EXPECT_EQ(model->scanRootPath(), fresh);
    EXPECT_FALSE(model->restoredFrom().isValid());

    gate->release();
    ASSERT_TRUE(waitUntil([&] { return model->scanState().isDone(); }));
    spinFor(std::chrono::milliseconds(200));
    ASSERT_TRUE(model->root());
    EXPECT_EQ(model->root()->path(), fresh);
    EXPECT_EQ(model->scanRootPath(), fresh);
    EXPECT_EQ(shownRoots, std::vector<std::string>{fresh});
    EXPECT_FALSE(model->restoredFrom().isValid());
}

TEST_F(RestoreScanTest, APartialSavedScanGivesTheNoticeWithItsItemCount)
{
    // Sizes run from 4096 to 6,144,000 bytes, and a saved scan keeps only items above a certain
    // size. The check below makes sure that enough of them remain for a count of more than three
    // digits.
    const ScanCache saved = save((home() / "saved").string(), 60, 1500, true);
    const auto below = static_cast<std::int64_t>(saved.nodes.size()) - 1; // the root not counted
    ASSERT_GT(below, 999);
    // Gives the scan started further down a real folder to measure.
    writeFile(home() / "saved/x.txt", 100);
    model->restoreLastScanIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return bool(model->root()); }));
    EXPECT_TRUE(model->restoredIsPartial());
    EXPECT_EQ(model->restoredItemCount(), below);
    EXPECT_EQ(model->restoredScanNotice().toStdString(),
              "This is a restored scan holding the largest " + formatCount(below)
                  + " items, not the whole tree \u2014 measure again to include everything.");

    // A new scan clears the restored marks and the notice with them.
    QSignalSpy noticeSpy(model.get(), &AppModel::restoredScanNoticeChanged);
    model->startScan((home() / "saved").string());
    ASSERT_TRUE(waitUntil([&] { return !model->scanState().isScanning(); }));
    EXPECT_FALSE(model->restoredIsPartial());
    EXPECT_EQ(model->restoredScanNotice(), QString());
    EXPECT_GE(noticeSpy.count(), 1);
}

TEST_F(RestoreScanTest, ACompleteSavedScanGivesNoNoticeAndCountsTheRootsFiles)
{
    save((home() / "saved").string(), 60, 10);
    model->restoreLastScanIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return bool(model->root()); }));
    EXPECT_FALSE(model->restoredIsPartial());
    // The ten files count, the three folders holding them do not. A partial scan instead counts
    // the saved nodes below the root.
    EXPECT_EQ(model->restoredItemCount(), 10);
    EXPECT_EQ(model->restoredScanNotice(), QString());
}

TEST_F(RestoreScanTest, RestoredArrivalsAreListedAgainstTheCutOffsOfTheirOwnTime)
{
    // Recorded two days ago: the day window reaches back from then, not from now.
    save((home() / "saved").string(), 60, 3, false, 2 * kDay);
    model->restoreLastScanIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return bool(model->root()); }));
    ASSERT_TRUE(model->history().arrivalsAsOf().isValid());
    EXPECT_EQ(model->history().restoredArrivalFiles().size(), 2u);
    // file0 comes first although file1 is larger: the list is not ordered by size.
    EXPECT_EQ(model->history().restoredArrivalFiles().front().name, "file0");

    // file0 arrived 49 hours before now but one hour before the recorded time, so only a day
    // window counted from then includes it. file1, three days before that time, needs the week.
    ASSERT_EQ(model->history().arrivalFiles().size(), 1u);
    EXPECT_EQ(model->history().arrivalFiles().front().bytes, 20'000'000);
    model->history().setArrivalWindow(ArrivalWindow::week);
    EXPECT_EQ(model->history().arrivalFiles().size(), 2u);
}

TEST_F(RestoreScanTest, ARestoredNameThatIsNotUtf8StillFindsItsNode)
{
    const std::string root = (home() / "saved").string();
    TreeBuilder builder(root);
    // Above the size a saved scan keeps items from.
    builder.file("Downloads/caf\xe9-quokka-menu.pdf", 4'000'000);
    builder.file("Downloads/two\nlines.txt", 3'000'000);
    builder.finish();
    auto cache = ScanCache::make(*builder.root(), 2, std::nullopt, {});
    ASSERT_TRUE(cache);
    cache->takenAt = referenceNow() - 60;
    fs::create_directories(ScanCache::directory());
    std::ofstream(ScanCache::filePath()) << cache->encode();

    model->restoreLastScanIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return bool(model->root()); }));
    for (const char* name : {"caf\xe9-quokka-menu.pdf", "two\nlines.txt"}) {
        SCOPED_TRACE(name);
        // The bytes a screen hands back, as QML passes them.
        const QByteArray path = QByteArray::fromStdString(root + "/Downloads/" + name);
        // The lookup goes by exact bytes, so a name altered while it was saved or loaded would not
        // be found.
        ASSERT_TRUE(model->showOnMap(path));
        EXPECT_EQ(model->selectedNode().path(), path);
    }
}

TEST_F(RestoreScanTest, NothingUsableLeavesTheModelAsItWas)
{
    // An empty file, JSON that is cut off, a valid object without the other fields, and a valid
    // document of the wrong kind.
    const std::string damaged[] = {"", "{", "{\"rootPath\":\"/x\"}", "[]"};
    for (const std::string& text : damaged) {
        fs::create_directories(ScanCache::directory());
        std::ofstream(ScanCache::filePath()) << text;
        // Made anew for each text so that its count starts at zero.
        QSignalSpy rootSpy(model.get(), &AppModel::rootChanged);
        model->restoreLastScanIfNeeded();
        spinFor(std::chrono::milliseconds(150));
        EXPECT_EQ(rootSpy.count(), 0) << text;
        EXPECT_TRUE(model->scanState().isIdle()) << text;
    }
}

} // namespace
