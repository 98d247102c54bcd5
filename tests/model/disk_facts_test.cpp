// Disk facts: the volume's capacity as the system reports it, one watch
// only, and the Trash count following what the engine moves there.
#include "platform/xdg_paths.h"
#include "storage/trash/trash.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

class DiskFactsTest : public ModelTest {};

// How the figures compare with df's columns is a benchmark's yardstick
// (corvalinth-bench disk-figures), not a test's.
TEST_F(DiskFactsTest, TheRootVolumeIsMeasuredAtTheRoot)
{
    const DiskInfo disk = DiskInfo::measure("/");
    EXPECT_GT(disk.total(), 0);
    // Not an equality, because a file system can keep blocks back that are neither used nor
    // available to ordinary users. They count in the total and are reported as reserved.
    EXPECT_LE(disk.used() + disk.available(), disk.total());
    EXPECT_EQ(disk.measuredAt(), "/");
    EXPECT_FALSE(disk.volumeName().isEmpty());
}

TEST_F(DiskFactsTest, APathThatDoesNotExistMeasuresTheRootVolume)
{
    // The missing path lies below the home folder, which does exist, so this also shows that the
    // measure goes to "/" and not to the nearest parent that is there.
    const DiskInfo missing = DiskInfo::measure((home() / "no/such/folder").string());
    const DiskInfo root = DiskInfo::measure("/");
    EXPECT_EQ(missing.measuredAt(), "/");
    // Total and name are compared because they stay put between two readings; free space could
    // move while the test runs.
    EXPECT_EQ(missing.total(), root.total());
    EXPECT_EQ(missing.volumeName(), root.volumeName());
}

// The volume's figures are the reading's as df counts them; a file system
// that answers with no size is reached but has no figures (never 0 bytes
// free), and only one that cannot be asked sends the measure to "/".
TEST_F(DiskFactsTest, TheVolumesFiguresComeFromItsReading)
{
    const std::string here = home().string();
    struct Row {
        const char* what;
        // Empty stands for a file system that can't be asked, which differs from a reading of zero
        // blocks: the second keeps its own path as measuredAt, the first falls back to "/".
        std::optional<platform::VolumeSpace> atPath;
        bool known;
        QString measuredAt;
        qint64 total, used, available, reserved;
        int percent;
    };
    // First row: 1000 blocks of 4096 bytes make 4,096,000. With 300 free, 700 are used, which is
    // 2,867,200 bytes. 250 are available, and the 50 between free and available are the reserved
    // 204,800. The percentage is 700 of 700 + 250, about 73.7, shown as 74; measured against the
    // total it would be 70.
    const Row rows[] = {
        {"5% kept", platform::VolumeSpace{1000, 300, 250, 4096}, true, QString::fromStdString(here), 4'096'000,
         2'867'200, 1'024'000, 204'800, 74},
        {"no size told", platform::VolumeSpace{0, 0, 0, 4096}, false, QString::fromStdString(here), 0, 0, 0, 0, 0},
        {"cannot be asked", std::nullopt, true, "/", 8'192'000, 4'096'000, 4'096'000, 0, 50},
    };
    for (const Row& row : rows) {
        DiskInfoTesting::setReading([&](const std::string& path) -> std::optional<platform::VolumeSpace> {
            // "/" gets figures of its own, so a fallback can be told from a reading of the path:
            // 2000 blocks give the 8,192,000 expected in the last row.
            if (path == "/")
                return platform::VolumeSpace{2000, 1000, 1000, 4096};
            return row.atPath;
        });
        const DiskInfo disk = DiskInfo::measure(here);
        EXPECT_EQ(disk.isKnown(), row.known) << row.what;
        EXPECT_EQ(disk.measuredAt(), row.measuredAt) << row.what;
        EXPECT_FALSE(disk.volumeName().isEmpty()) << row.what;
        EXPECT_EQ(disk.total(), row.total) << row.what;
        EXPECT_EQ(disk.used(), row.used) << row.what;
        EXPECT_EQ(disk.available(), row.available) << row.what;
        EXPECT_EQ(disk.reserved(), row.reserved) << row.what;
        EXPECT_EQ(disk.usedPercent(), row.percent) << row.what;
    }
    // The reading is set through a static call and isn't tied to this fixture, and the lambda
    // refers to a loop variable that is gone by now. The loop uses expectations, which don't
    // return early, so this line is reached after a failed row too.
    DiskInfoTesting::setReading({});
}

TEST_F(DiskFactsTest, TheNewModelMeasuresTheHomeVolumeOnAWorker)
{
    const QString homePath = QString::fromStdString(home().string());
    // The path is known before any figures are, so the total is what tells whether the worker has
    // delivered.
    EXPECT_EQ(model->disk().volume().measuredAt(), homePath);
    ASSERT_TRUE(waitUntil([&] { return model->disk().volume().total() > 0; }));
    EXPECT_EQ(model->disk().volume().measuredAt(), homePath);
    EXPECT_EQ(model->disk().volume().total(), DiskInfo::measure(home().string()).total());
}

TEST_F(DiskFactsTest, RefreshMeasuresTheScanRootsVolume)
{
    // A folder that doesn't exist, so this refresh would end with measuredAt "/" and can be told
    // from the second one.
    model->setScanRootPath((home() / "gone").string());
    model->disk().refresh();
    model->setScanRootPath(home().string());
    model->disk().refresh();
    ASSERT_TRUE(
        waitUntil([&] { return model->disk().volume().measuredAt() == QString::fromStdString(home().string()); }));
    // A late result can't be waited for when it is meant not to show, so the event loop gets a
    // fixed time in which it could arrive.
    spinFor(std::chrono::milliseconds(100));
    // The older refresh (of a missing folder, so of "/") never overwrote it.
    EXPECT_EQ(model->disk().volume().measuredAt(), QString::fromStdString(home().string()));
    EXPECT_GT(model->disk().volume().total(), 0);
}

// Forces the order that the refresh test above leaves to chance: the first measurement is held at
// a gate until the second has been applied.
TEST_F(DiskFactsTest, AnOlderSlowerMeasurementNeverOverwritesANewerOne)
{
    const std::string first = (home() / "first").string();
    const std::string second = (home() / "second").string();
    writeFile(home() / "first/a", 10);
    writeFile(home() / "second/a", 10);
    auto gate = std::make_shared<Gate>();
    // Runs on the measuring thread, so it holds its own copies of the gate and the path. Other
    // paths pass straight through, which lets the second measurement overtake.
    DiskInfoTesting::setMeasureHook([gate, first](const std::string& path) {
        if (path == first)
            gate->wait();
    });
    // A failed assertion returns from the test early. The destructor then still opens the gate, so
    // no worker stays blocked, and takes the hook out for later tests. On the normal path the gate
    // is released twice.
    struct Unhook {
        std::shared_ptr<Gate> gate;
        ~Unhook()
        {
            gate->release();
            DiskInfoTesting::setMeasureHook({});
        }
    } unhook{gate};

    // Collects every location that was shown. The final value alone would miss an old result that
    // appeared briefly and was replaced.
    QStringList applied;
    QObject::connect(&model->disk(), &DiskState::volumeChanged,
                     [&] { applied << model->disk().volume().measuredAt(); });
    model->setScanRootPath(first);
    model->disk().refresh();
    // The first job has to be at the gate before the scan root moves on; otherwise it might not
    // have started, and nothing would be overtaken.
    ASSERT_TRUE(waitUntil([&] { return gate->waiting.load() == 1; }));
    model->setScanRootPath(second);
    model->disk().refresh();
    ASSERT_TRUE(waitUntil([&] { return model->disk().volume().measuredAt() == QString::fromStdString(second); }));
    // The first measurement ends only now, after the second was shown.
    gate->release();
    // The job ending isn't enough, as its result may still be queued for this thread; the spin
    // after it gives that result its chance to be applied.
    ASSERT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
    spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(model->disk().volume().measuredAt(), QString::fromStdString(second));
    EXPECT_FALSE(applied.contains(QString::fromStdString(first))) << applied.join(", ").toStdString();
}

TEST_F(DiskFactsTest, StartingTheWatchTwiceMakesOneWatch)
{
    EXPECT_FALSE(model->disk().isMonitoring());
    model->disk().startMonitor();
    EXPECT_TRUE(model->disk().isMonitoring());
    // The search covers all descendants of the model, so a timer made by any part would be
    // counted.
    const auto watches = model->findChildren<QTimer*>();
    ASSERT_EQ(watches.size(), 1);
    EXPECT_TRUE(watches[0]->isActive());
    EXPECT_EQ(watches[0]->interval(), 5000);
    model->disk().startMonitor();
    // Compares the timer pointers, so a second start that replaced the timer would fail as well as
    // one that added another.
    EXPECT_EQ(model->findChildren<QTimer*>(), watches);
}

TEST_F(DiskFactsTest, TheTrashTileFollowsAFileMovedThereByTheEngine)
{
    // A first measurement as a baseline, so that the later counts belong to the moved file.
    model->disk().refreshTrash();
    ASSERT_TRUE(waitUntil([&] { return model->disk().trashGeneration() == 1 && !model->disk().trash().isUnreadable; }));
    spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(model->disk().trash().items, 0);

    const auto file = home() / "Downloads/old.iso";
    writeFile(file, 300'000);
    // Moves the file through the engine and not through the model, which therefore learns of it by
    // the refresh below.
    const Trash::Outcome outcome = Trash::move(std::vector<std::string>{file.string()}, {});
    ASSERT_EQ(outcome.moved.size(), 1u);

    QSignalSpy trashSpy(&model->disk(), &DiskState::trashChanged);
    model->disk().refreshTrash();
    model->disk().refreshTrash(); // back to back: only the second is applied
    ASSERT_TRUE(waitUntil([&] { return model->disk().trash().items == 1; }));
    spinFor(std::chrono::milliseconds(200));
    EXPECT_EQ(trashSpy.count(), 1);
    // At least, not exactly: the space a file takes on disk can be more than the 300,000 bytes
    // written.
    EXPECT_GE(model->disk().trash().bytes, 300'000);
    ASSERT_TRUE(model->disk().trashStamp().has_value());

    // Unchanged since: the next refresh measures nothing and stores nothing.
    trashSpy.clear();
    model->disk().refreshTrash();
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(trashSpy.count(), 0);
}

TEST_F(DiskFactsTest, BecomingActiveRefreshesTheTrashAndRecheckAnswersAtOnce)
{
    // Made inactive before the watch starts, so the file moved to the Trash next goes unnoticed,
    // as the count of 0 shows, until the override is turned on.
    model->disk().setActiveOverride(false);
    model->disk().startMonitor();
    writeFile(home() / "a.txt", 10);
    ASSERT_EQ(Trash::move(std::vector<std::string>{(home() / "a.txt").string()}, {}).moved.size(), 1u);
    spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(model->disk().trash().items, 0);
    model->disk().setActiveOverride(true);
    ASSERT_TRUE(waitUntil([&] { return model->disk().trash().items == 1; }));

    EXPECT_TRUE(model->disk().recheckAccess());
    ASSERT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(model->disk().blockedLocations().empty());
}

} // namespace
