// The sampler and the monitor on the running system's own /proc.

#include "model/monitor/system_monitor.h"
#include "platform/system_sampler.h"
#include "platform/whole_file.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <cstring>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalinth::testing {
namespace {

using namespace std::chrono_literals;

int numericProcEntries()
{
    int count = 0;
    DIR* dir = ::opendir("/proc");
    while (struct dirent* entry = dir ? ::readdir(dir) : nullptr)
        if (std::all_of(entry->d_name, entry->d_name + std::strlen(entry->d_name), ::isdigit))
            ++count;
    if (dir)
        ::closedir(dir);
    return count;
}

std::int64_t memTotalKib()
{
    std::string text = platform::readWholeFile("/proc/meminfo").value_or("");
    return std::strtoll(text.c_str() + text.find(':') + 1, nullptr, 10);
}

TEST(LiveProc, TwoSamplesOfTheRunningSystem)
{
    model::SystemMonitor monitor;
    monitor.start(300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.samplesTaken() >= 2; }, 10000));
    monitor.stop();
    const auto& reading = monitor.systemReading();
    EXPECT_EQ(reading.memoryTotal, memTotalKib() * 1024);
    EXPECT_EQ(reading.memoryApp + reading.memoryWired + reading.memoryCompressed + reading.memoryCached
                  + reading.memoryFree,
              reading.memoryTotal);
    EXPECT_NEAR(reading.processesTotal, numericProcEntries(), 10);
    EXPECT_GT(reading.processesVisible, 0);
    EXPECT_LE(reading.processesVisible, reading.processesTotal);
    EXPECT_GE(reading.cpuUser + reading.cpuSystem, 0.0);
    EXPECT_LE(reading.cpuUser + reading.cpuSystem, 100.0);
    std::set<int> pids;
    for (const auto& p : reading.processes) {
        EXPECT_TRUE(pids.insert(p.pid).second) << p.pid << " listed twice";
        EXPECT_FALSE(p.name.empty());
        EXPECT_GE(p.cpu, 0.0);
        EXPECT_GE(p.memory, 0);
    }
    EXPECT_GE(reading.processes.size(), std::min<std::size_t>(30, reading.processesTotal));
    EXPECT_FALSE(monitor.machineSummary().isEmpty());
}

// A child that writes 200 MB to a file when told to, then waits to be
// ended; the parent samples before and after.
TEST(LiveProc, AProcessWriting200MegabytesIsCaughtWriting)
{
    TempFolder folder;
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
        static char block[1 << 20];
        std::memset(block, 'x', sizeof block);
        for (int i = 0; i < 200 && fd >= 0; ++i)
            if (::write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block))
                ::_exit(2);
        ::fdatasync(fd);
        if (::write(done[1], "d", 1) != 1)
            ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    platform::SystemSampler sampler;
    sampler.sample();
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    char c;
    ASSERT_EQ(::read(done[0], &c, 1), 1);
    platform::SystemReading reading = sampler.sample();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (int fd : {go[0], go[1], done[0], done[1]})
        ::close(fd);

    auto writer = std::find_if(reading.processes.begin(), reading.processes.end(),
                               [child](const auto& p) { return p.pid == child; });
    ASSERT_NE(writer, reading.processes.end());
    ASSERT_TRUE(writer->written.has_value());
    EXPECT_GE(*writer->written, 200LL << 20);
    EXPECT_GT(reading.diskWritten, 0);
}

// Root may read every process's I/O figures; an ordinary user only its own.
TEST(LiveProc, AnOrdinaryUserCountsOnlyItsOwnProcessesAsReadable)
{
    struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to become nobody";
    uid_t uid = nobody->pw_uid;
    gid_t gid = nobody->pw_gid;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(10);
        // A process that changed its user is left undumpable, which hides its
        // /proc files even from itself; one that nobody started is not.
        ::prctl(PR_SET_DUMPABLE, 1);
        platform::SystemSampler sampler;
        platform::SystemReading reading = sampler.sample();
        // Every process listed with known writes belongs to nobody, and the
        // count of readable ones is no more than nobody's processes.
        int own = 0;
        DIR* dir = ::opendir("/proc");
        while (struct dirent* entry = dir ? ::readdir(dir) : nullptr) {
            struct stat st {};
            if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))
                && ::stat((std::string("/proc/") + entry->d_name).c_str(), &st) == 0 && st.st_uid == uid)
                ++own;
        }
        bool selfReadable = false;
        bool othersHidden = true;
        for (const auto& p : reading.processes) {
            struct stat st {};
            if (::stat(("/proc/" + std::to_string(p.pid)).c_str(), &st) != 0)
                continue;
            if (p.pid == ::getpid())
                selfReadable = p.written.has_value();
            else if (st.st_uid != uid && p.written.has_value())
                othersHidden = false;
        }
        int result = 0;
        if (!selfReadable)
            result |= 1;
        if (!othersHidden)
            result |= 2;
        if (reading.processesVisible < 1 || reading.processesVisible > own)
            result |= 4;
        if (reading.processesTotal < own || reading.processes.size() < 2)
            result |= 8; // other users' processes are still listed
        char byte = static_cast<char>(result);
        ::_exit(::write(report[1], &byte, 1) == 1 ? 0 : 20);
    }
    ::close(report[1]);
    char result = 99;
    ssize_t got = ::read(report[0], &result, 1);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10)
        GTEST_SKIP() << "cannot become nobody here";
    ASSERT_EQ(got, 1);
    EXPECT_FALSE(result & 1) << "nobody's own process has no write figure";
    EXPECT_FALSE(result & 2) << "another user's writes were read";
    EXPECT_FALSE(result & 4) << "the readable count is not nobody's processes";
    EXPECT_FALSE(result & 8) << "other users' processes were left out of the list";
}

} // namespace
} // namespace corvalinth::testing
