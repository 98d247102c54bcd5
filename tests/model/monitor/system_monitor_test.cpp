// The monitor object: when it samples, what it publishes and how its
// histories grow, on a copy of /proc so every figure is known.

#include "model/monitor/system_monitor.h"
#include "tests/model/monitor/proc_tree.h"
#include "tests/support/gate.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace corvalinth::testing {

using namespace corvalinth::model;
namespace {

using model::SystemMonitor;

bool waitForSamples(const SystemMonitor& monitor, int count, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&] { return monitor.samplesTaken() >= count; }, timeoutMs);
}

TEST(SystemMonitor, StartsWithNothingAndTakesTheFirstSampleAtOnceOffTheGuiThread)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    tree.setProcess({.pid = 5, .name = "editor", .rssAnonKib = 10, .io = FixtureIo{1, 2}});
    SystemMonitor monitor(QString::fromStdString(tree.root()));
    EXPECT_EQ(monitor.systemReading(), platform::SystemReading{});
    EXPECT_FALSE(monitor.isSampling());
    EXPECT_EQ(monitor.samplesTaken(), 0);
    EXPECT_TRUE(monitor.cpuHistory().isEmpty());

    QSignalSpy samples(&monitor, &SystemMonitor::sampled);
    monitor.start(60'000);
    EXPECT_TRUE(monitor.isSampling());
    // Published later, by the event loop: the GUI thread did not read /proc.
    EXPECT_EQ(monitor.samplesTaken(), 0);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    EXPECT_EQ(monitor.systemReading().memoryTotal, 24682116LL * 1024);
    EXPECT_EQ(monitor.systemReading().processesVisible, 1);
    EXPECT_EQ(monitor.cpuHistory(), QList<double>{0.0});
    EXPECT_EQ(monitor.writeHistory(), std::vector<std::int64_t>{0});
    EXPECT_EQ(
        monitor.machineSummary(),
        QStringLiteral("Intel(R) Xeon(R) Processor · %1 cores · 24G · up 1d 1h").arg(QThread::idealThreadCount()));

    // A second start while sampling keeps the run and takes no extra sample.
    monitor.start(60'000);
    QTest::qWait(200);
    EXPECT_EQ(samples.count(), 1);
    EXPECT_EQ(monitor.samplesTaken(), 1);
}

// A slow sample (a machine under load) spans many ticks: the ticks meanwhile
// are skipped, not queued up behind it to run one after the other later.
TEST(SystemMonitor, TicksWhileASampleIsOutAreSkipped)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    SystemMonitor monitor(QString::fromStdString(tree.root()));
    auto gate = std::make_shared<Gate>();
    auto taken = std::make_shared<std::atomic<int>>(0);
    monitor.setSampleHookForTesting([gate, taken] {
        ++*taken;
        gate->wait();
    });
    monitor.start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->waiting.load() == 1; }, 10000));
    QTest::qWait(300); // some thirty ticks
    monitor.stop();
    gate->release();
    QTest::qWait(300);
    EXPECT_EQ(taken->load(), 1);
    EXPECT_EQ(monitor.samplesTaken(), 0); // the sample of a stopped run is dropped
}

TEST(SystemMonitor, HistoriesKeepThirteenValuesAndAStartCountsAgain)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    SystemMonitor monitor(QString::fromStdString(tree.root()));
    QSignalSpy readingChanges(&monitor, &SystemMonitor::readingChanged);
    monitor.start(5);
    ASSERT_TRUE(waitForSamples(monitor, 14));
    monitor.stop();
    EXPECT_FALSE(monitor.isSampling());
    EXPECT_EQ(monitor.cpuHistory().size(), SystemMonitor::kHistoryLength);
    EXPECT_EQ(monitor.writeHistory().size(), 13u);
    EXPECT_EQ(monitor.downHistory().size(), 13u);
    EXPECT_EQ(monitor.upHistory().size(), 13u);
    // Nothing moved in the copy: the reading never changed after the first.
    EXPECT_EQ(readingChanges.count(), 1);

    // Samples asked for before the stop are dropped.
    int taken = monitor.samplesTaken();
    QTest::qWait(100);
    EXPECT_EQ(monitor.samplesTaken(), taken);

    // A new run starts from a baseline; the histories carry on from before.
    tree.setCpu(5000, 0, 5000, 5000);
    tree.setInterfaces({{"eth0", 900'000'000, 100}});
    monitor.start(60'000);
    EXPECT_EQ(monitor.samplesTaken(), 0);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    EXPECT_EQ(monitor.systemReading().cpuUser, 0.0);
    EXPECT_EQ(monitor.systemReading().networkDown, 0);
    EXPECT_EQ(monitor.cpuHistory().size(), 13);
    EXPECT_EQ(monitor.cpuHistory().last(), 0.0);
}

TEST(SystemMonitor, TheSecondSampleOfARunHasRates)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    tree.setInterfaces({{"eth0", 0, 0}});
    SystemMonitor monitor(QString::fromStdString(tree.root()));
    monitor.start(400);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    tree.setCpu(1300, 100, 600, 8500);
    tree.setInterfaces({{"eth0", 400'000, 40'000}});
    ASSERT_TRUE(waitForSamples(monitor, 2));
    monitor.stop();
    EXPECT_DOUBLE_EQ(monitor.systemReading().cpuUser, 40.0);
    EXPECT_DOUBLE_EQ(monitor.cpuHistory().last(), 50.0);
    // Over the monotonic clock's time between the two samples, close to the
    // interval (the first sample was taken a little after the start).
    EXPECT_GT(monitor.systemReading().networkDown, 400'000 / 5);
    EXPECT_LT(monitor.systemReading().networkDown, 400'000 / 0.2);
    EXPECT_EQ(monitor.downHistory().back(), monitor.systemReading().networkDown);
}

} // namespace
} // namespace corvalinth::testing
