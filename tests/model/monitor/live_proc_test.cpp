// The sampler and the monitor on the running system's own /proc.

#include "model/monitor/system_monitor.h"
#include "platform/system_sampler.h"
#include "platform/whole_file.h"
#include "tests/model/monitor/unprivileged_child.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <cstring>
#include <pwd.h>
#include <linux/magic.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalinth::testing {

using namespace corvalinth::model;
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

// A new folder on a file system whose writes the kernel counts as written
// to disk: the writes of a file in memory (tmpfs, where TMPDIR often
// points) never reach a process's write_bytes.
class DiskBackedFolder {
public:
    DiskBackedFolder()
    {
        std::vector<std::string> bases;
        if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
            bases.push_back(tmp);
        bases.insert(bases.end(), {"/tmp", "/var/tmp", std::filesystem::current_path().string()});
        for (const auto& base : bases) {
            struct statfs facts {};
            if (::statfs(base.c_str(), &facts) != 0 || facts.f_type == TMPFS_MAGIC || facts.f_type == RAMFS_MAGIC)
                continue;
            std::string pattern = base + "/corvalinth-written-XXXXXX";
            if (::mkdtemp(pattern.data())) {
                path_ = pattern;
                return;
            }
        }
    }
    ~DiskBackedFolder()
    {
        std::error_code ec;
        if (path_)
            std::filesystem::remove_all(*path_, ec);
    }
    DiskBackedFolder(const DiskBackedFolder&) = delete;
    DiskBackedFolder& operator=(const DiskBackedFolder&) = delete;
    const std::optional<std::filesystem::path>& path() const { return path_; }

private:
    std::optional<std::filesystem::path> path_;
};

std::int64_t memTotalKib()
{
    std::string text = platform::readWholeFile("/proc/meminfo", platform::kSystemTextCap).value_or("");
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
    // Other programs start and end meanwhile (other tests, in parallel): the
    // count must lie within 10 of the entries listed just before and just
    // after one sample of the same reader; try again when it does not.
    bool countAgrees = false;
    for (int attempt = 0; attempt < 10 && !countAgrees; ++attempt) {
        platform::SystemSampler sampler;
        const int before = numericProcEntries();
        const int total = sampler.sample().processesTotal;
        const int after = numericProcEntries();
        countAgrees = total >= std::min(before, after) - 10 && total <= std::max(before, after) + 10;
    }
    EXPECT_TRUE(countAgrees);
    EXPECT_GT(reading.processesTotal, 0);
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

// An ordinary user's process that writes 200 MB between two samples is
// listed with what it wrote, and the disk-write rate shows it. As that user,
// other users' writes cannot be read, so the machine's busier long-lived
// processes cannot crowd it out.
TEST(LiveProc, AProcessWriting200MegabytesIsCaughtWriting)
{
    DiskBackedFolder folder;
    if (!folder.path())
        GTEST_SKIP() << "no writable folder on a disk here (TMPDIR, /tmp, /var/tmp and this folder are all in memory)";
    int fd = ::open((*folder.path() / "written.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
        auto it = std::find_if(reading.processes.begin(), reading.processes.end(),
                               [&](const auto& p) { return p.pid == writer.pid; });
        if (it == reading.processes.end())
            return 2;
        if (!it->written || *it->written < (200LL << 20))
            return 3;
        if (reading.diskWritten <= 0)
            return 4;
        return 0;
    });
    ::close(fd);
    if (!result)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(*result, 0) << "1: the writer failed, 2: not listed, 3: its bytes are missing, 4: no write rate";
}

// Root may read every process's I/O figures; an ordinary user only its own.
TEST(LiveProc, AnOrdinaryUserCountsOnlyItsOwnProcessesAsReadable)
{
    std::optional<int> result = runAsOrdinaryUser([] {
        uid_t uid = ::getuid();
        platform::SystemReading reading = platform::SystemSampler().sample();
        int own = 0;
        DIR* dir = ::opendir("/proc");
        while (struct dirent* entry = dir ? ::readdir(dir) : nullptr) {
            struct stat st {};
            if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))
                && ::stat((std::string("/proc/") + entry->d_name).c_str(), &st) == 0 && st.st_uid == uid)
                ++own;
        }
        if (dir)
            ::closedir(dir);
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
        int bits = 0;
        if (!selfReadable)
            bits |= 1;
        if (!othersHidden)
            bits |= 2;
        if (reading.processesVisible < 1 || reading.processesVisible > own)
            bits |= 4;
        // Other users' processes are still listed, by processor use and memory.
        if (reading.processesTotal - own >= 30 && reading.processes.size() < 30)
            bits |= 8;
        return bits;
    });
    if (!result)
        GTEST_SKIP() << "cannot become an ordinary user here";
    int bits = *result;
    EXPECT_FALSE(bits & 1) << "the user's own process has no write figure";
    EXPECT_FALSE(bits & 2) << "another user's writes were read";
    EXPECT_FALSE(bits & 4) << "the readable count is not the user's own processes";
    EXPECT_FALSE(bits & 8) << "other users' processes were left out of the list";
}

} // namespace
} // namespace corvalinth::testing
