/*
 * Builds and rewrites a small tree of kernel status files below a folder chosen by the caller. The
 * constructor lays down the folders and a default set of files; the setters then replace whole
 * files through write(). No figures are held in memory: root_ is the one field, and the files on
 * disk are the state. Rates come from differences, so a test sets figures, takes a sample, sets
 * new figures and samples again. Removing the folder is left to the caller.
 */
#pragma once

// A copy of the /proc and /sys files the system monitor reads, in a
// temporary folder, so a sampler can be pointed at known figures. The texts
// are copies of a real machine's files with the figures a test needs put in.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth::testing {

// /proc/meminfo of a 24 GiB machine, as read.
inline constexpr const char* kMeminfoCopy = R"(MemTotal:       24682116 kB
MemFree:        14903116 kB
MemAvailable:   19649352 kB
Buffers:          335992 kB
Cached:          4440756 kB
SwapCached:            0 kB
Active:          2532080 kB
Inactive:        6472988 kB
Active(anon):        532 kB
Inactive(anon):  4240504 kB
Active(file):    2531548 kB
Inactive(file):  2232484 kB
Unevictable:       23160 kB
Mlocked:           19780 kB
SwapTotal:             0 kB
SwapFree:              0 kB
Zswap:              2048 kB
Zswapped:           8192 kB
Dirty:            835268 kB
Writeback:             0 kB
AnonPages:       4251568 kB
Mapped:            75916 kB
Shmem:             12712 kB
KReclaimable:     310492 kB
Slab:             367788 kB
SReclaimable:     310492 kB
SUnreclaim:        57296 kB
KernelStack:        5168 kB
PageTables:        18948 kB
SecPageTables:         0 kB
NFS_Unstable:          0 kB
Bounce:                0 kB
WritebackTmp:          0 kB
CommitLimit:    12341056 kB
Committed_AS:    4527160 kB
VmallocTotal:   34359738367 kB
VmallocUsed:       16584 kB
VmallocChunk:          0 kB
Percpu:             3168 kB
AnonHugePages:         0 kB
HugePages_Total:       0
HugePages_Free:        0
Hugepagesize:       2048 kB
Hugetlb:               0 kB
DirectMap4k:       34816 kB
DirectMap2M:     2062336 kB
DirectMap1G:    25165824 kB
)";

struct FixtureInterface {
    std::string name;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

// Running totals in bytes, as in /proc/PID/io, not amounts per second.
struct FixtureIo {
    std::int64_t read = 0;
    std::int64_t written = 0;
};

// Describes a process completely, not a change to it. A field left out of a later setProcess()
// call goes back to the default here, so a test that only wants more ticks must still repeat the
// name, memory and io.
struct FixtureProcess {
    int pid = 0;
    std::string name;
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
    std::uint64_t startTicks = 1000;
    std::int64_t rssAnonKib = 0;
    std::int64_t swapKib = 0;
    std::optional<FixtureIo> io; // none: proc/PID/io cannot be read
};

class ProcTree {
public:
    explicit ProcTree(std::filesystem::path root) : root_(std::move(root))
    {
        // The folders must exist before the first write(), which opens files but does not create
        // the folders above them.
        std::filesystem::create_directories(root_ / "proc/pressure");
        std::filesystem::create_directories(root_ / "proc/net");
        std::filesystem::create_directories(root_ / "sys/devices/virtual/net/lo");
        setCpu(1000, 0, 500, 8000);
        write("proc/meminfo", kMeminfoCopy);
        setPressure(0, 0);
        setInterfaces({{"lo", 5000, 5000}, {"eth0", 1000, 100}});
        write("proc/uptime", "90000.42 500000.10\n");
        write("proc/cpuinfo",
              "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) Processor\n\n");
    }

    std::string root() const { return root_.string(); }

    // The "cpu" line of /proc/stat, in ticks.
    void setCpu(std::uint64_t user, std::uint64_t nice, std::uint64_t system, std::uint64_t idle,
                std::uint64_t iowait = 0, std::uint64_t irq = 0, std::uint64_t softirq = 0, std::uint64_t steal = 0)
    {
        // The arguments reach only the total line. The cpu0 line and everything after it are fixed
        // text, so the cores do not add up to the total.
        write("proc/stat", "cpu  " + std::to_string(user) + " " + std::to_string(nice) + " " + std::to_string(system)
                               + " " + std::to_string(idle) + " " + std::to_string(iowait) + " " + std::to_string(irq)
                               + " " + std::to_string(softirq) + " " + std::to_string(steal)
                               + " 0 0\ncpu0 41507 0 4568 34707 70 0 69 78 0 0\nintr 1234 0 0\nctxt 998877\n"
                                 "btime 1765870000\nprocesses 4321\nprocs_running 2\nprocs_blocked 0\n");
    }

    void setPressure(double some10, double full10)
    {
        write("proc/pressure/memory", "some avg10=" + fixed(some10) + " avg60=0.00 avg300=0.00 total=1234\nfull avg10="
                                          + fixed(full10) + " avg60=0.00 avg300=0.00 total=567\n");
    }
    void removePressure() { std::filesystem::remove(root_ / "proc/pressure/memory"); }

    void setInterfaces(const std::vector<FixtureInterface>& interfaces)
    {
        std::string text = "Inter-|   Receive                                                |  Transmit\n"
                           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
                           "drop fifo colls carrier compressed\n";
        // After the colon the received bytes are the first number and the sent bytes the ninth, as
        // the heading lines lay out. The numbers between them are fixed.
        for (const auto& i : interfaces)
            text += pad(i.name, 6) + ": " + std::to_string(i.received) + "      29    0    0    0     0          0   "
                    + "      0 " + std::to_string(i.sent) + "      29    0    0    0     0       0          0\n";
        // The whole table is replaced, so an interface missing from the new list has vanished for
        // the next sample.
        write("proc/net/dev", text);
    }
    // The folder alone marks the interface as virtual. It does not add it to proc/net/dev, so
    // setInterfaces() must name it as well.
    void markVirtual(const std::string& name)
    {
        std::filesystem::create_directories(root_ / "sys/devices/virtual/net" / name);
    }

    void setZram(const std::string& device, std::int64_t memUsedBytes)
    {
        // In mm_stat the memory in use is the third number, in bytes; the sizes before it are
        // fixed and differ from it, so reading the wrong column shows up.
        std::filesystem::create_directories(root_ / "sys/block" / device);
        write("sys/block/" + device + "/mm_stat", "  8192000  2048000  " + std::to_string(memUsedBytes)
                                                      + "        0  3000000      100        0        0\n");
    }

    void setProcess(const FixtureProcess& p)
    {
        std::filesystem::path folder = root_ / "proc" / std::to_string(p.pid);
        std::filesystem::create_directories(folder);
        // The name goes in as given, spaces included, between brackets. User and system ticks are
        // fields 14 and 15 and the start time is field 22, counted from the process id as field 1.
        write(folder / "stat", std::to_string(p.pid) + " (" + p.name + ") S 1 1 1 0 -1 4194304 100 0 0 0 "
                                   + std::to_string(p.userTicks) + " " + std::to_string(p.systemTicks)
                                   + " 0 0 20 0 1 0 " + std::to_string(p.startTicks)
                                   + " 3133440 412 18446744073709551615 94646227574784 94646227594665 "
                                     "140731566345856 0 0 0 0 0 0 0 0 0 17 7 0 0 0 0 0\n");
        // VmRSS and RssFile stay fixed whatever the arguments say, so only RssAnon and VmSwap
        // carry a test's memory figures, in KiB.
        write(folder / "status", "Name:\t" + p.name + "\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t"
                                     + std::to_string(p.pid) + "\nPid:\t" + std::to_string(p.pid)
                                     + "\nVmPeak:\t    3060 kB\nVmRSS:\t    1632 kB\nRssAnon:\t     "
                                     + std::to_string(p.rssAnonKib)
                                     + " kB\nRssFile:\t    1520 kB\nRssShmem:\t       "
                                       "0 kB\nVmSwap:\t       "
                                     + std::to_string(p.swapKib) + " kB\nThreads:\t1\n");
        // Without io the file is removed too, because an earlier call for the same process may
        // have written one. Removing a file that is not there is no error.
        if (p.io)
            write(folder / "io", "rchar: 6976\nwchar: 0\nsyscr: 10\nsyscw: 0\nread_bytes: " + std::to_string(p.io->read)
                                     + "\nwrite_bytes: " + std::to_string(p.io->written)
                                     + "\ncancelled_write_bytes: 0\n");
        else
            std::filesystem::remove(folder / "io");
    }
    void removeProcess(int pid) { std::filesystem::remove_all(root_ / "proc" / std::to_string(pid)); }

    // The root must be absolute: setProcess() passes paths that already begin with it, and the
    // path operator / drops its left side when the right side is absolute. The temporary stream
    // closes at the end of the statement, so the text is in the file before a sampler can read it.
    void write(const std::filesystem::path& relative, const std::string& text) const
    {
        std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
    }

private:
    static std::string fixed(double v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
        return buffer;
    }
    // Pads on the left, as the kernel lines up interface names. A longer name is kept whole, so
    // "docker0" simply makes its line wider.
    static std::string pad(const std::string& s, std::size_t width)
    {
        return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
    }

    std::filesystem::path root_;
};

} // namespace corvalinth::testing
