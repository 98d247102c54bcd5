// The monitor screen's state on a monitor reading a copy of /proc, and on
// the running system while a process writes.

#include "screens/understand/monitor/monitor_screen_state.h"
#include "platform/system_sampler.h"
#include "screens/understand/monitor/monitor_texts.h"
#include "tests/model/monitor/proc_tree.h"
#include "tests/model/monitor/unprivileged_child.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalinth::testing {
namespace {

namespace monitor = screens::understand::monitor;
using monitor::MonitorScreenState;
using monitor::MonitorSort::Key;

bool waitForSamples(const model::SystemMonitor& monitor, int count)
{
    return QTest::qWaitFor([&] { return monitor.samplesTaken() >= count; }, 10000);
}

TEST(MonitorScreenState, ShowingStartsSamplingAndHidingStopsIt)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    for (int pid = 100; pid < 113; ++pid)
        tree.setProcess({.pid = pid, .name = "worker", .rssAnonKib = 1000, .io = FixtureIo{0, 0}});
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    MonitorScreenState state;
    state.setMonitor(&monitor);
    EXPECT_EQ(state.samplingStatus(), "paused");
    EXPECT_EQ(state.readableCount(), "");
    EXPECT_TRUE(state.showSampling());

    state.setActive(true);
    EXPECT_TRUE(monitor.isSampling());
    EXPECT_EQ(state.samplingStatus(), QString::fromUtf8("live · 2s"));
    ASSERT_TRUE(waitForSamples(monitor, 1));

    // The first sample: compared figures wait, the rest is there.
    const QString dash = QString::fromUtf8("—");
    EXPECT_EQ(state.cpuFigure(), dash);
    EXPECT_EQ(state.cpuUser(), dash);
    EXPECT_EQ(state.cpuSystem(), dash);
    EXPECT_EQ(state.diskFigure(), dash);
    EXPECT_EQ(state.networkDown(), dash);
    EXPECT_EQ(state.networkUp(), dash);
    EXPECT_EQ(state.memoryUsed(), "4.5G"); // total less free and cached
    EXPECT_EQ(state.memoryOfTotal(), "of 24G");
    EXPECT_EQ(state.pressure(), "normal");
    EXPECT_EQ(state.readableCount(), "13 of 13 processes readable");
    EXPECT_EQ(state.memoryLegend().size(), 4);
    EXPECT_FALSE(state.showSampling());
    EXPECT_EQ(state.rows()->rowCount(), 12);
    ASSERT_EQ(state.rowItems().size(), 12);
    EXPECT_EQ(state.rowItems().front().toMap().value("rank").toInt(), 1);
    EXPECT_EQ(state.rowItems().back().toMap().value("pid").toInt(), 111);
    EXPECT_EQ(state.rows()->data(state.rows()->index(0), monitor::MonitorProcessRows::CpuTextRole), dash);
    EXPECT_EQ(state.tableDetail(), "by bytes written since launch");

    // Sorting by memory: equal keys keep the reading's order (pid order).
    QSignalSpy sortChanges(&state, &MonitorScreenState::sortChanged);
    state.setSort(Key::Memory);
    EXPECT_EQ(sortChanges.count(), 1);
    EXPECT_EQ(state.tableDetail(), "by memory");
    EXPECT_EQ(state.rows()->data(state.rows()->index(0), monitor::MonitorProcessRows::PidRole).toInt(), 100);
    EXPECT_EQ(state.rows()->data(state.rows()->index(11), monitor::MonitorProcessRows::PidRole).toInt(), 111);
    state.setSort(7); // names no sort
    EXPECT_EQ(state.sort(), Key::Memory);

    state.setActive(false);
    EXPECT_FALSE(monitor.isSampling());
    EXPECT_EQ(state.samplingStatus(), "paused");

    // Shown again: a new run, so the "—" rule holds once more.
    tree.setCpu(9000, 0, 9000, 9000);
    state.setActive(true);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    EXPECT_EQ(state.cpuFigure(), dash);
}

TEST(MonitorScreenState, MeterCardsStandFourAcrossOnlyWhereEachGetsItsMinimumWidth)
{
    struct Case {
        double rowWidth;
        int columns;
    };
    // The default window's pane (888), the narrowest window's (686), and the
    // edge: four cards of 200 and three gaps of 18.
    const Case cases[] = {{888, 4}, {854, 4}, {853.9, 2}, {686, 2}, {0, 2}, {2000, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(MonitorScreenState::meterColumns(c.rowWidth), c.columns) << c.rowWidth;
}

TEST(MonitorScreenState, AScreenThatGoesAwayWhileShownStopsTheMonitor)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    {
        MonitorScreenState state;
        state.setMonitor(&monitor);
        state.setActive(true);
        EXPECT_TRUE(monitor.isSampling());
    }
    EXPECT_FALSE(monitor.isSampling());
}

// The running system: while an ordinary user's process writes 200 MB, it is
// that user's busiest writer and shows in the table sorted by bytes written.
TEST(MonitorProcessTable, TheBusiestWriterAppearsInTheTable)
{
    TempFolder folder;
    int fd = ::open((folder.path() / "written.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::optional<int> result = runAsOrdinaryUser([fd] {
        Writer writer = startWriter(fd, 200LL << 20);
        platform::SystemSampler sampler;
        sampler.sample();
        bool wrote = runWriter(writer);
        ::usleep(100'000);
        platform::SystemReading reading = sampler.sample();
        endWriter(writer);
        if (!wrote)
            return 1;
        for (const auto& row : monitor::processTableRows(reading.processes, Key::Written))
            if (row.pid == writer.pid)
                return monitor::text::processWrittenIsDash(row.written) ? 3 : 0;
        return 2;
    });
    ::close(fd);
    if (!result)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(*result, 0) << "1: the writer failed, 2: not in the table, 3: shown without its bytes";
}

} // namespace
} // namespace corvalinth::testing
