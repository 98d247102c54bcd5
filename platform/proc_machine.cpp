/*
 * Joins the root folder to fixed /proc and /sys paths, reads the text there and hands it to the
 * matching parser. A file that yields no text is passed on as "", so the parser's own answer for
 * empty input decides what the caller gets. Network interfaces are also sorted by a look into
 * /sys, and processes are read through an open folder per process id with one shared text buffer.
 */
#include "platform/proc_machine.h"

#include "platform/cpu_info.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth::platform {

namespace {

std::string pathIn(const std::string& root, const char* path)
{
    return root + path;
}

std::string fileText(const std::string& root, const char* path)
{
    return readWholeFile(pathIn(root, path), kSystemTextCap).value_or("");
}

// Reads a small file below an open folder into `text`, reusing its buffer:
// a sample reads three files of every process, so this path stays lean.
// Only a regular file is read, never a pipe or device planted in a copy.
bool readFileAt(int folder, const char* name, std::string& text)
{
    text.clear();
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is then checked on the open descriptor,
    // so the file tested is the file read.
    int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[4096];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            // Stops an endless or huge file soon after 1 MiB; the text so far is kept and still
            // counts as read.
            if (text.size() > (1u << 20))
                break;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            ok = n == 0; // EACCES from io arrives at read time on some kernels
            break;
        }
    }
    ::close(fd);
    return ok;
}

std::optional<std::int32_t> processId(const char* name)
{
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old value
    // would reject a good id. "123" passes; "self", "12a" and "0" do not.
    errno = 0;
    long value = std::strtol(name, &end, 10);
    if (end == name || *end != '\0' || errno != 0 || value <= 0 || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::optional<CpuTicks> readCpuTicks(const std::string& root)
{
    return parseCpuTicks(fileText(root, "/proc/stat"));
}

std::optional<MemorySplit> readMemorySplit(const std::string& root)
{
    // Sums over all zram devices; without a readable /sys/block it stays 0, and a device whose
    // mm_stat gives no text adds 0.
    std::int64_t zram = 0;
    std::string blocks = pathIn(root, "/sys/block");
    if (DIR* dir = ::opendir(blocks.c_str())) {
        while (struct dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            if (name.starts_with("zram"))
                zram += parseZramMemoryUsed(readWholeFile(blocks + "/" + entry->d_name + "/mm_stat", kSystemTextCap).value_or(""));
        }
        ::closedir(dir);
    }
    return parseMemorySplit(fileText(root, "/proc/meminfo"), zram);
}

MemoryPressure readMemoryPressure(const std::string& root)
{
    return parseMemoryPressure(fileText(root, "/proc/pressure/memory"));
}

std::vector<InterfaceCounters> readNetworkCounters(const std::string& root)
{
    std::vector<InterfaceCounters> all = parseNetworkCounters(fileText(root, "/proc/net/dev"));
    std::vector<InterfaceCounters> physical;
    std::vector<InterfaceCounters> other;
    std::string virtualFolder = pathIn(root, "/sys/devices/virtual/net/");
    for (auto& counters : all) {
        if (counters.name == "lo")
            continue;
        if (exists(virtualFolder + counters.name))
            other.push_back(std::move(counters));
        else
            physical.push_back(std::move(counters));
    }
    // With lo, eth0 and a virtual docker0, only eth0 is returned; with lo and a virtual eth0, as
    // in a container, that eth0 is.
    return physical.empty() ? other : physical;
}

std::optional<double> readUptimeSeconds(const std::string& root)
{
    std::string text = fileText(root, "/proc/uptime");
    char* end = nullptr;
    // The file holds two figures, as in "350.25 1200.50"; strtod stops at the blank, so only the
    // first, the uptime, is taken.
    double seconds = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || seconds < 0)
        return std::nullopt;
    return seconds;
}

std::string readProcessorModel(const std::string& root)
{
    return processorModel(fileText(root, "/proc/cpuinfo"));
}

ProcessListing readProcesses(const std::string& root)
{
    ProcessListing listing;
    std::string procFolder = pathIn(root, "/proc");
    DIR* dir = ::opendir(procFolder.c_str());
    if (!dir)
        return listing;
    std::string text;
    while (struct dirent* entry = ::readdir(dir)) {
        auto pid = processId(entry->d_name);
        if (!pid)
            continue;
        // Counted before anything is opened, so a process that ends meanwhile or cannot be read is
        // still in the count.
        ++listing.listed;
        // The files are opened relative to this descriptor, which stays tied to one process: if it
        // ends and its id is reused, the figures of two processes cannot be mixed.
        int folder = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue;
        std::optional<ProcessStat> stat;
        // The buffer is overwritten by each read, so each text must be parsed before the next file
        // is read; ProcessStat keeps its own copy of the name.
        if (readFileAt(folder, "stat", text))
            stat = parseProcessStat(text);
        if (stat) {
            ProcessSnapshot snapshot;
            snapshot.pid = *pid;
            snapshot.stat = std::move(*stat);
            if (readFileAt(folder, "status", text))
                snapshot.memory = parseProcessMemory(text);
            if (readFileAt(folder, "io", text))
                snapshot.io = parseProcessIo(text);
            listing.processes.push_back(std::move(snapshot));
        }
        ::close(folder);
    }
    ::closedir(dir);
    // In process-id order, whatever order the folder was read in, so equal
    // figures always rank the same way.
    std::sort(listing.processes.begin(), listing.processes.end(),
              [](const ProcessSnapshot& a, const ProcessSnapshot& b) { return a.pid < b.pid; });
    return listing;
}

} // namespace corvalinth::platform
