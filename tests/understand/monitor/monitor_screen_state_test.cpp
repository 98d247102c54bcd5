// The monitor screen's state on a monitor reading a copy of /proc, and on
// the running system while a process writes.

#include "screens/understand/monitor/monitor_screen_state.h"
#include "tests/model/monitor/proc_tree.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalinth::testing {
namespace {

using understand::MonitorScreenState;
using understand::MonitorSort::Key;

bool waitForSamples(const model::SystemMonitor& monitor, int count)
{
    // qWaitFor keeps the event loop running for up to 10 seconds; the comparison is >= because
    // another sample may arrive between checks.
    return QTest::qWaitFor([&] { return monitor.samplesTaken() >= count; }, 10000);
}

// Follows one state through paused, first sample, re-sorting, hidden and shown again, on fixture
// files whose numbers are known.
TEST(MonitorScreenState, ShowingStartsSamplingAndHidingStopsIt)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    // Pids 100 to 112 make 13 processes, one more than the 12 rows the table shows. Their equal
    // memory and zero I/O make each sort a tie, so pid order decides and 112 is the one left out.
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
    // CPU, disk and network figures need two readings to compare, so a single sample can only give
    // the dash.
    EXPECT_EQ(state.cpuFigure(), dash);
    EXPECT_EQ(state.cpuUser(), dash);
    EXPECT_EQ(state.cpuSystem(), dash);
    EXPECT_EQ(state.diskFigure(), dash);
    EXPECT_EQ(state.networkDown(), dash);
    EXPECT_EQ(state.networkUp(), dash);
    EXPECT_EQ(state.memoryUsed(), "4.5G"); // total less free and cached
    EXPECT_EQ(state.memoryOfTotal(), "of 24G");
    EXPECT_EQ(state.pressure(), "normal");
    // Counts the processes read, not the rows: 13 here against 12 in the table.
    EXPECT_EQ(state.readableCount(), "13 of 13 processes readable");
    EXPECT_EQ(state.memoryLegend().size(), 4);
    EXPECT_FALSE(state.showSampling());
    EXPECT_EQ(state.rows()->rowCount(), 12);
    ASSERT_EQ(state.rowItems().size(), 12);
    EXPECT_EQ(state.rowItems().front().toMap().value("rank").toInt(), 1);
    EXPECT_EQ(state.rowItems().back().toMap().value("pid").toInt(), 111);
    EXPECT_EQ(state.rows()->data(state.rows()->index(0), understand::MonitorProcessRows::CpuTextRole), dash);
    EXPECT_EQ(state.tableDetail(), "by bytes written since launch");

    // Sorting by memory: equal keys keep the reading's order (pid order).
    QSignalSpy sortChanges(&state, &MonitorScreenState::sortChanged);
    state.setSort(Key::Memory);
    EXPECT_EQ(sortChanges.count(), 1);
    EXPECT_EQ(state.tableDetail(), "by memory");
    EXPECT_EQ(state.rows()->data(state.rows()->index(0), understand::MonitorProcessRows::PidRole).toInt(), 100);
    EXPECT_EQ(state.rows()->data(state.rows()->index(11), understand::MonitorProcessRows::PidRole).toInt(), 111);
    state.setSort(7); // names no sort
    EXPECT_EQ(state.sort(), Key::Memory);

    state.setActive(false);
    EXPECT_FALSE(monitor.isSampling());
    EXPECT_EQ(state.samplingStatus(), "paused");

    // Shown again: a new run, so the "—" rule holds once more.
    tree.setCpu(9000, 0, 9000, 9000);
    // The counters were written before this run starts, so its first sample reads them. A figure
    // instead of the dash would mean it was compared with a sample from the run before.
    state.setActive(true);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    EXPECT_EQ(state.cpuFigure(), dash);
}

TEST(MonitorScreenState, AScreenThatGoesAwayWhileShownStopsTheMonitor)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    // Declared outside the inner block so that it outlives the state and can still be asked
    // whether it is sampling.
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    {
        MonitorScreenState state;
        state.setMonitor(&monitor);
        state.setActive(true);
        EXPECT_TRUE(monitor.isSampling());
    }
    EXPECT_FALSE(monitor.isSampling());
}

// The running system: a process writing 200 MB shows in the table sorted by
// bytes written.
TEST(MonitorScreenState, TheBusiestWriterAppearsInTheTable)
{
    TempFolder folder;
    // The go pipe holds the child back until the first sample is taken, and the done pipe reports
    // that its writing is over, so the writes fall between two samples.
    int go[2];
    int done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::string target = (folder.path() / "written.bin").string();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c;
        if (::read(go[0], &c, 1) != 1)
            ::_exit(1);
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Static, to keep 1 MiB off the stack. 200 blocks of 1,048,576 bytes come to 209,715,200
        // bytes.
        static char block[1 << 20];
        std::memset(block, 'x', sizeof block);
        for (int i = 0; i < 200 && fd >= 0; ++i)
            if (::write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block))
                ::_exit(2);
        // After reporting, the child pauses instead of exiting: it has to be alive to be found in
        // /proc by the second sample.
        if (::write(done[1], "d", 1) != 1)
            ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    model::SystemMonitor monitor;
    MonitorScreenState state;
    state.setMonitor(&monitor);
    state.setActive(true);
    bool first = waitForSamples(monitor, 1);
    EXPECT_EQ(::write(go[1], "g", 1), 1);
    char c;
    EXPECT_EQ(::read(done[0], &c, 1), 1);
    bool second = waitForSamples(monitor, 2);
    // Sampling stops before the child is killed, so no later sample can find it gone; the checks
    // below read the rows that remain.
    state.setActive(false);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (int fd : {go[0], go[1], done[0], done[1]})
        ::close(fd);
    // Checked only now because a failing ASSERT returns from the test at once, which earlier would
    // have left the paused child and the pipes behind.
    ASSERT_TRUE(first && second);

    bool shown = false;
    // Looks for the pid in any row rather than the first, since other processes on the running
    // system may have written more.
    for (int row = 0; row < state.rows()->rowCount(); ++row)
        if (state.rows()->data(state.rows()->index(row), understand::MonitorProcessRows::PidRole).toInt() == child) {
            shown = true;
            EXPECT_NE(state.rows()->data(state.rows()->index(row), understand::MonitorProcessRows::WrittenTextRole),
                      QString::fromUtf8("—"));
        }
    EXPECT_TRUE(shown) << "the writer is not among the table's rows";
    // With two samples taken there is something to compare, so the disk figure must no longer be
    // the dash.
    EXPECT_NE(state.diskFigure(), QString::fromUtf8("—"));
}

} // namespace
} // namespace corvalinth::testing
