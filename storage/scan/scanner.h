#pragma once

#include "storage/history/arrivals.h"
#include "storage/tree/file_tree.h"
#include "storage/scan/scan_event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvalinth {

// Measures a folder tree in parallel into a FileTree. One driver thread
// emits every event into a ScanEventChannel; `workerCount` workers take
// folders from one shared last-in-first-out stack, list them outside the
// lock and merge each folder's result under it. One Scanner serves one scan.
//
//   auto events = std::make_shared<ScanEventChannel>();
//   Scanner scanner(Scanner::defaultWorkerCount(), 12.0);
//   scanner.scan("/home/me", events);
//   while (auto e = events->next()) { ... }
class Scanner {
public:
    // Device numbers are 64-bit on Linux.
    struct FileID {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        friend bool operator==(const FileID&, const FileID&) = default;
    };

    static constexpr double kDefaultStallTimeout = 12.0;
    // min(max(processors online now, 4), 12)
    static int defaultWorkerCount();

    Scanner(int workerCount, double stallTimeout);
    // Cancels a scan that is still running; abandoned threads keep what they
    // still touch alive on their own.
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // Starts the scan thread and returns at once. The channel gets either
    // one `failed`, or one or more `progress`, at most one `stalled`, then
    // `finished` or `cancelled`; it is finished after the last event. When
    // the reader terminates the channel, the scan is cancelled.
    void scan(const std::string& rootPath, std::shared_ptr<ScanEventChannel> events);

    // The owner's cancel: the driver emits `cancelled` at its next tick.
    void cancel();

    int workerCount() const;
    double stallTimeout() const;

    // Read by the owner after `finished` to build its arrival report.
    ArrivalCutoffs arrivalCutoffs() const;
    std::vector<ArrivalFile> arrivalFiles() const;
    bool arrivalsCapped() const;

    // Completes the freshly read tree (sizes, counts, arrivals, order, kinds).
    static void finalize(FileNode* root);

    // Test hook: runs on a worker, outside every lock, just before a folder
    // is opened, with the folder's path. A hook that blocks makes that folder
    // hang like an unresponsive mount.
    void setFolderHook(std::function<void(const std::string& path)> hook);
    // Test hook: runs on a worker, outside every lock, after a batch of a
    // folder's entries was listed and before they are examined.
    void setListedHook(std::function<void(const std::string& path)> hook);

    // How many listed folders may keep their handle open so that their
    // subfolders are opened relative to it (default: a quarter of the open
    // file limit, at most 4096). With 0 every folder is reopened from the
    // root, one component at a time.
    void setOpenFolderBudget(int folders);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The outcome of scanBlocking(): the finished tree and its counters.
struct ScanResult {
    enum class Outcome { finished, failed, cancelled };
    Outcome outcome = Outcome::failed;
    std::shared_ptr<FileTree> tree; // owns `root` and every node below it
    FileNode* root = nullptr;
    ScanProgress progress; // of `finished`
    int problems = 0;
    bool isComplete = false;
    std::string message; // of `failed`
    std::vector<std::string> stalledPaths;
    ArrivalCutoffs arrivalCutoffs;
    std::vector<ArrivalFile> arrivalFiles;
    bool arrivalsCapped = false;
    int progressEvents = 0;
};

// Runs one scan to its end on the calling thread's behalf (for tools,
// benchmarks and other engines' tests).
ScanResult scanBlocking(const std::string& rootPath, int workerCount = Scanner::defaultWorkerCount(),
                        double stallTimeout = Scanner::kDefaultStallTimeout);

} // namespace corvalinth
