// The sampler on copies of /proc files: every figure is known, so the
// results are checked exactly.

#include "platform/system_sampler.h"
#include "tests/model/monitor/proc_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unistd.h>

namespace corvalinth::testing {

namespace {

using platform::MemoryPressure;
using platform::SystemReading;
using platform::SystemSampler;
using namespace std::chrono_literals;

// Samples are given their time as an argument, so tests choose the interval exactly and never have
// to wait for it.
const SystemSampler::Clock::time_point t0{std::chrono::hours(1)};

// The pointer leads into the reading's own list, so the reading must outlive it. Null means the
// process was not listed, which one test expects for a process without a name.
const platform::ProcessReading* findProcess(const SystemReading& reading, int pid)
{
    auto it =
        std::find_if(reading.processes.begin(), reading.processes.end(), [pid](const auto& p) { return p.pid == pid; });
    return it == reading.processes.end() ? nullptr : &*it;
}

// The length of a tick depends on the system running the tests, so expected processor use is built
// from this value instead of a fixed tick count.
double ticksPerSecond()
{
    return static_cast<double>(::sysconf(_SC_CLK_TCK));
}

TEST(SystemSamplerCpu, LoadComesFromTheDifferenceOfTwoSnapshots)
{
    struct Case {
        const char* what;
        std::uint64_t second[8]; // user nice system idle iowait irq softirq steal
        double user;
        double system;
    };
    // The first snapshot is always cpu 1000 0 500 8000 0 0 0 0.
    const Case cases[] = {
        {"user, niced and system time", {1300, 100, 600, 8500, 0, 0, 0, 0}, 40.0, 10.0},
        {"interrupts are system time, I/O wait idle, steal part of the whole",
         {1100, 0, 550, 8500, 200, 25, 25, 100},
         10.0,
         10.0},
        {"no time passed", {1000, 0, 500, 8000, 0, 0, 0, 0}, 0.0, 0.0},
    };
    // In the first case the counters grow by 300 + 100 + 100 + 500 = 1000 ticks; user and niced
    // time make 400 of them, 40 %, and system time 100, 10 %. In the second, system, irq and
    // softirq give 50 + 25 + 25 = 100 of 1000, while iowait and steal only enlarge the whole. The
    // third has a difference of zero, which must give 0 and not a division by zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own tree and sampler, because a sampler remembers its last snapshot
        // and would compare across cases.
        TempFolder folder;
        ProcTree tree(folder.path());
        SystemSampler sampler(tree.root());
        SystemReading first = sampler.sample(t0);
        // A first sample has nothing to be compared with, so it reports no load instead of the
        // average since boot.
        EXPECT_EQ(first.cpuUser, 0.0);
        EXPECT_EQ(first.cpuSystem, 0.0);
        const auto& s = c.second;
        tree.setCpu(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
        SystemReading second = sampler.sample(t0 + 2s);
        EXPECT_DOUBLE_EQ(second.cpuUser, c.user);
        EXPECT_DOUBLE_EQ(second.cpuSystem, c.system);
    }
}

TEST(SystemSamplerCpu, AResetMakesTheNextSampleABaselineAgain)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    SystemSampler sampler(tree.root());
    sampler.sample(t0);
    tree.setCpu(1300, 100, 600, 8500);
    EXPECT_GT(sampler.sample(t0 + 2s).cpuUser, 0.0);
    sampler.reset();
    // Measured against the snapshot before the reset, these figures would again give 40 % user
    // time, so the zero below shows that the old baseline is gone.
    tree.setCpu(1600, 200, 700, 9000);
    EXPECT_EQ(sampler.sample(t0 + 4s).cpuUser, 0.0);
}

TEST(SystemSamplerMemory, ThePartsAddUpToTheTotal)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    // This adds 1 MiB to the 2048 kB of Zswap in the copied file, so both sources of compressed
    // memory must be counted to reach 3 MiB.
    tree.setZram("zram0", 1048576);
    SystemReading reading = SystemSampler(tree.root()).sample(t0);
    const std::int64_t kib = 1024;
    EXPECT_EQ(reading.memoryTotal, 24682116 * kib);
    EXPECT_EQ(reading.memoryFree, 14903116 * kib);
    // App memory is the active and inactive anonymous pages, not the AnonPages line, which has a
    // different figure in the copy.
    EXPECT_EQ(reading.memoryApp, (532 + 4240504) * kib);
    EXPECT_EQ(reading.memoryCompressed, 2048 * kib + 1048576);
    // Cache is the file pages plus reclaimable slab; the Cached line, 4440756 kB, is not what is
    // reported.
    EXPECT_EQ(reading.memoryCached, (2531548 + 2232484 + 310492) * kib);
    // Wired memory is what the other parts leave of the total, here 460368 KiB, so the parts add
    // up exactly.
    EXPECT_EQ(reading.memoryApp + reading.memoryWired + reading.memoryCompressed + reading.memoryCached
                  + reading.memoryFree,
              reading.memoryTotal);
    EXPECT_GT(reading.memoryWired, 0);
    // Cache is left out of the used figure, since the kernel can take it back when programs need
    // memory.
    EXPECT_EQ(reading.memoryUsed, reading.memoryApp + reading.memoryWired + reading.memoryCompressed);
}

TEST(SystemSamplerMemory, FiguresThatDriftApartStillAddUpAndAMissingFileLeavesZeros)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    // Written while memory moved: free plus the parts exceed the total.
    tree.write("proc/meminfo", "MemTotal: 1000 kB\nMemFree: 600 kB\nActive(anon): 300 kB\nInactive(anon): 0 kB\n"
                               "Active(file): 200 kB\nInactive(file): 0 kB\nSReclaimable: 50 kB\n");
    // Of 1000 KiB, 600 free and 300 app leave only 100, although the file pages and slab ask for
    // 250. The cache is cut to fit and wired memory stops at zero instead of going negative.
    SystemReading reading = SystemSampler(tree.root()).sample(t0);
    EXPECT_EQ(reading.memoryFree, 600 * 1024);
    EXPECT_EQ(reading.memoryApp, 300 * 1024);
    EXPECT_EQ(reading.memoryCached, 100 * 1024);
    EXPECT_EQ(reading.memoryWired, 0);
    EXPECT_EQ(reading.memoryApp + reading.memoryWired + reading.memoryCompressed + reading.memoryCached
                  + reading.memoryFree,
              reading.memoryTotal);

    std::filesystem::remove(folder.path() / "proc/meminfo");
    // A new sampler reads the tree without the file, so no earlier reading could fill in for the
    // missing figures.
    SystemReading missing = SystemSampler(tree.root()).sample(t0);
    EXPECT_EQ(missing.memoryTotal, 0);
    EXPECT_EQ(missing.memoryUsed, 0);
}

TEST(SystemSamplerMemory, PressureFollowsTheTenSecondAverages)
{
    struct Case {
        double some;
        double full;
        MemoryPressure expected;
    };
    // The cases sit on both sides of the limits. Warning begins at "some" 10 or "full" 2, and
    // critical at "full" 10. A high "some" alone never makes it critical: 40 with 9.5 is still a
    // warning.
    const Case cases[] = {
        {0, 0, MemoryPressure::normal},     {9.99, 1.99, MemoryPressure::normal}, {12, 0, MemoryPressure::warning},
        {10, 0, MemoryPressure::warning},   {3, 2, MemoryPressure::warning},      {40, 9.5, MemoryPressure::warning},
        {20, 15, MemoryPressure::critical}, {0, 10, MemoryPressure::critical},
    };
    TempFolder folder;
    ProcTree tree(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "some " << c.some << " full " << c.full);
        tree.setPressure(c.some, c.full);
        EXPECT_EQ(SystemSampler(tree.root()).sample(t0).memoryPressure, c.expected);
    }
    // A kernel without pressure figures has no such file, and that must not raise a warning. Text
    // that is no number is treated the same way below.
    tree.removePressure();
    EXPECT_EQ(SystemSampler(tree.root()).sample(t0).memoryPressure, MemoryPressure::normal);
    tree.write("proc/pressure/memory", "some avg10=banana\n");
    EXPECT_EQ(SystemSampler(tree.root()).sample(t0).memoryPressure, MemoryPressure::normal);
}

TEST(SystemSamplerNetwork, RatesComeFromEachInterfaceAndNeverSpike)
{
    struct Case {
        const char* what;
        std::vector<FixtureInterface> before;
        std::vector<FixtureInterface> after;
        std::vector<std::string> virtualNames;
        // Half the growth of the counters, because the samples are two seconds apart: 1000 to 3000
        // bytes is 1000 a second.
        std::int64_t down; // per second, over 2 s
        std::int64_t up;
    };
    // Larger than 32 bits can hold and far above the other figures, so a counter that is wrongly
    // included or taken from zero shows up at once.
    const std::uint64_t big = 7'000'000'000;
    // Differences are taken for each interface and then added. With the vanished eth0, comparing
    // sums would give (7000 - 6000) / 2 = 500, but wlan0 alone really received 1000 a second. An
    // interface without an earlier value adds nothing, and a counter that went down adds nothing
    // for that direction only, so the other direction still counts.
    const Case cases[] = {
        {"a steady interface", {{"eth0", 1000, 100}}, {{"eth0", 3000, 300}}, {}, 1000, 100},
        {"counters past 2^32 keep counting", {{"eth0", 4294967000, 0}}, {{"eth0", 4294969000, 0}}, {}, 1000, 0},
        {"an interface that vanished",
         {{"eth0", 1000, 100}, {"wlan0", 5000, 500}},
         {{"wlan0", 7000, 700}},
         {},
         1000,
         100},
        {"a reconnect starts the counters again",
         {{"eth0", big, big}, {"wlan0", 0, 0}},
         {{"eth0", 1000, 10}, {"wlan0", 2000, 200}},
         {},
         1000,
         100},
        {"an interface that appeared",
         {{"eth0", 1000, 100}},
         {{"eth0", 3000, 300}, {"wwan0", big, big}},
         {},
         1000,
         100},
        {"only the direction that went down is ignored", {{"eth0", 5000, 100}}, {{"eth0", 10, 2100}}, {}, 0, 1000},
        {"loopback and virtual interfaces are left out",
         {{"lo", 0, 0}, {"eth0", 0, 0}, {"docker0", 0, 0}, {"veth1", 0, 0}},
         {{"lo", big, big}, {"eth0", 2000, 20}, {"docker0", big, big}, {"veth1", big, big}},
         {"docker0", "veth1"},
         1000,
         10},
        {"virtual interfaces count when nothing else is left",
         {{"lo", 0, 0}, {"veth1", 0, 0}},
         {{"lo", big, big}, {"veth1", 4000, 40}},
         {"veth1"},
         2000,
         20},
        {"only the loopback", {{"lo", 0, 0}}, {{"lo", big, big}}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ProcTree tree(folder.path());
        // The marks are set before the first sample, so both samples sort the interfaces into real
        // and virtual in the same way.
        for (const auto& name : c.virtualNames)
            tree.markVirtual(name);
        tree.setInterfaces(c.before);
        SystemSampler sampler(tree.root());
        SystemReading first = sampler.sample(t0);
        EXPECT_EQ(first.networkDown, 0);
        EXPECT_EQ(first.networkUp, 0);
        tree.setInterfaces(c.after);
        SystemReading second = sampler.sample(t0 + 2s);
        EXPECT_EQ(second.networkDown, c.down);
        EXPECT_EQ(second.networkUp, c.up);
    }
}

TEST(SystemSamplerRates, SamplesUnder50MillisecondsApartGiveNoRateButMoveTheBaseline)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    tree.setInterfaces({{"eth0", 1000, 100}});
    tree.setProcess({.pid = 40, .name = "writer", .userTicks = 0, .io = FixtureIo{0, 1000}});
    SystemSampler sampler(tree.root());
    sampler.sample(t0);

    tree.setInterfaces({{"eth0", 2000, 200}});
    tree.setProcess({.pid = 40, .name = "writer", .userTicks = 100, .io = FixtureIo{0, 5000}});
    // 40 ms is too short for a steady rate: a few ticks or one packet more would look like a jump.
    // All three figures did grow here, so the zeros come from the interval and not from idle
    // counters.
    SystemReading soon = sampler.sample(t0 + 40ms);
    EXPECT_EQ(soon.networkDown, 0);
    EXPECT_EQ(soon.diskWritten, 0);
    EXPECT_EQ(findProcess(soon, 40)->cpu, 0.0);

    // Compared with the sample 40 ms ago, not with the first.
    tree.setInterfaces({{"eth0", 4000, 200}});
    tree.setProcess({.pid = 40, .name = "writer", .userTicks = 100, .io = FixtureIo{0, 9000}});
    SystemReading later = sampler.sample(t0 + 40ms + 2s);
    // The growth since the middle sample is 2000 bytes received and 4000 written over exactly 2 s.
    // Measured from the first sample it would be 3000 and 8000 over 2.04 s, and the 100 ticks
    // would show as processor use.
    EXPECT_EQ(later.networkDown, 1000);
    EXPECT_EQ(later.diskWritten, 2000);
    EXPECT_EQ(findProcess(later, 40)->cpu, 0.0);
}

TEST(SystemSamplerProcesses, ProcessorUseMemoryAndWritesPerProcess)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    const auto tps = static_cast<std::uint64_t>(ticksPerSecond());
    tree.setProcess({.pid = 10,
                     .name = "busy",
                     .userTicks = 0,
                     .systemTicks = 0,
                     .rssAnonKib = 2048,
                     .swapKib = 1024,
                     .io = FixtureIo{500, 4000}});
    tree.setProcess({.pid = 11, .name = "kworker/0:1", .io = FixtureIo{0, 0}});
    tree.setProcess({.pid = 12, .name = "someone else's", .userTicks = 0, .rssAnonKib = 100, .io = std::nullopt});
    tree.setProcess({.pid = 13, .name = "", .io = FixtureIo{300, 1000}});
    // The folder has no files in it. It counts toward the total, being a numbered folder, but it
    // is neither visible nor listed.
    std::filesystem::create_directories(folder.path() / "proc/14"); // vanished while listed
    SystemSampler sampler(tree.root());

    SystemReading first = sampler.sample(t0);
    EXPECT_EQ(first.processesTotal, 5);
    EXPECT_EQ(first.processesVisible, 2); // busy and kworker: 12's io is unreadable, 13 has no name
    // Reads are the sum of the counters as they stand, 500 + 300, with the unnamed process
    // included. Writes are a rate, so they are zero until a second sample.
    EXPECT_EQ(first.diskRead, 800);
    EXPECT_EQ(first.diskWritten, 0);
    ASSERT_EQ(first.processes.size(), 3u);
    const auto* busy = findProcess(first, 10);
    ASSERT_NE(busy, nullptr);
    // Memory is RssAnon plus VmSwap, 2048 + 1024 KiB, so pages that were swapped out still count
    // for the process.
    EXPECT_EQ(busy->memory, 3072 * 1024);
    EXPECT_EQ(busy->written, 4000);
    EXPECT_EQ(busy->cpu, 0.0);
    // An unreadable counter stays empty, which keeps it apart from a process that has written zero
    // bytes.
    EXPECT_EQ(findProcess(first, 12)->written, std::nullopt);
    EXPECT_EQ(findProcess(first, 13), nullptr);

    // Two seconds later: busy used one and a half cores and wrote 6000 bytes,
    // the unnamed process 2000 bytes.
    tree.setProcess({.pid = 10,
                     .name = "busy",
                     .userTicks = 2 * tps,
                     .systemTicks = tps,
                     .rssAnonKib = 2048,
                     .swapKib = 1024,
                     .io = FixtureIo{500, 10000}});
    tree.setProcess({.pid = 12, .name = "someone else's", .userTicks = tps, .rssAnonKib = 100, .io = std::nullopt});
    tree.setProcess({.pid = 13, .name = "", .io = FixtureIo{300, 3000}});
    SystemReading second = sampler.sample(t0 + 2s);
    // Percent of one core, so it can pass 100: three seconds of processor time, user and system
    // together, over two seconds.
    EXPECT_DOUBLE_EQ(findProcess(second, 10)->cpu, 150.0);
    EXPECT_DOUBLE_EQ(findProcess(second, 12)->cpu, 50.0);
    // (6000 + 2000) bytes over 2 s. The unnamed process is not listed, yet its writes belong to
    // the machine's total.
    EXPECT_EQ(second.diskWritten, 4000);
}

TEST(SystemSamplerProcesses, AReusedProcessIdAddsNothing)
{
    struct Case {
        const char* what;
        std::uint64_t laterStart;
        std::int64_t laterWritten;
        std::uint64_t laterTicks;
    };
    // Counters that shrink give away the first case, where the start time is the same. In the
    // second, only the start time does: without checking it, 90000 - 50000 bytes would pass as
    // 20000 a second written by the new process.
    const Case cases[] = {
        {"smaller counters under the same id", 1000, 100, 1},
        {"a new start time with larger counters", 5000, 90000, 900},
        {"a new start time with smaller counters", 5000, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ProcTree tree(folder.path());
        tree.setProcess({.pid = 77, .name = "first", .userTicks = 50, .startTicks = 1000, .io = FixtureIo{0, 50000}});
        SystemSampler sampler(tree.root());
        sampler.sample(t0);
        tree.setProcess({.pid = 77,
                         .name = "second",
                         .userTicks = c.laterTicks,
                         .startTicks = c.laterStart,
                         .io = FixtureIo{0, c.laterWritten}});
        SystemReading reading = sampler.sample(t0 + 2s);
        EXPECT_EQ(reading.diskWritten, 0);
        EXPECT_EQ(findProcess(reading, 77)->cpu, 0.0);
        // Only the rates are held back. The new process's own total is shown as it stands.
        EXPECT_EQ(findProcess(reading, 77)->written, c.laterWritten);
    }
}

TEST(SystemSamplerProcesses, TheListIsTheUnionOfThreeTopThirties)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    // 100 processes: 1-30 write most, 31-60 use the most processor time,
    // 61-90 hold the most memory, 91-100 are quiet.
    auto process = [](int pid, std::uint64_t ticks) {
        FixtureProcess p{.pid = pid, .name = "p" + std::to_string(pid), .userTicks = ticks, .io = std::nullopt};
        // Everyone has a readable io file, the quiet ones with a zero in it, so all 100 count as
        // visible.
        p.io = FixtureIo{0, pid <= 30 ? 1'000'000 + pid : 0};
        p.rssAnonKib = pid > 60 && pid <= 90 ? 100'000 + pid : 1;
        return p;
    };
    for (int pid = 1; pid <= 100; ++pid)
        tree.setProcess(process(pid, 0));
    SystemSampler sampler(tree.root());
    // Needed as the baseline for processor use. The written figures are the same in both samples,
    // so processes 1-30 can only be picked by their totals, not by a rate.
    sampler.sample(t0);
    for (int pid = 1; pid <= 100; ++pid)
        tree.setProcess(process(pid, pid > 30 && pid <= 60 ? 100 : 0));
    SystemReading reading = sampler.sample(t0 + 2s);

    EXPECT_EQ(reading.processesTotal, 100);
    EXPECT_EQ(reading.processesVisible, 100);
    std::set<int> pids;
    for (const auto& p : reading.processes)
        pids.insert(p.pid);
    // The set drops duplicates, so equal sizes mean that no process appears twice.
    EXPECT_EQ(pids.size(), reading.processes.size()) << "a process is listed twice";
    EXPECT_EQ(pids.size(), 90u);
    // Ninety different ids with 90 as the largest can only be 1 to 90, so none of the quiet
    // processes got in.
    EXPECT_EQ(*pids.rbegin(), 90);

    // When the three lists overlap, each process is listed once.
    TempFolder same;
    ProcTree overlap(same.path());
    for (int pid = 1; pid <= 100; ++pid)
        overlap.setProcess({.pid = pid, .name = "q", .rssAnonKib = 100 - pid, .io = FixtureIo{0, 100 - pid}});
    // Memory and writes both rank processes 1-30 first. Processor use is zero for all in a first
    // sample and must not bring in others.
    SystemReading shared = SystemSampler(overlap.root()).sample(t0);
    EXPECT_EQ(shared.processes.size(), 30u);
}

TEST(SystemSamplerProcesses, AMissingProcFolderLeavesTheProcessFiguresAtZero)
{
    TempFolder folder;
    SystemReading reading = SystemSampler((folder.path() / "nothing").string()).sample(t0);
    // The whole reading is compared, so memory, network and pressure must keep their defaults as
    // well, and sampling a folder that does not exist must not throw.
    EXPECT_EQ(reading, SystemReading{});
}

} // namespace
} // namespace corvalinth::testing
