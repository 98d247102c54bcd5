#include "storage/search/search_age.h"

#include "storage/tree/file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>

namespace corvalinth {

namespace {

constexpr std::size_t kChunk = 4096;
// File system calls cost far more than a node of the walk, so the flag is
// read more often here.
constexpr std::size_t kCancelStep = 256;
constexpr std::size_t kInlineBelow = 4096;
constexpr unsigned kMaxThreads = 8;

// Examines nodes[begin, end). Runs of nodes in one folder open the folder
// once (O_PATH, so no read permission is needed, as with lstat) and stat the
// entries by name; a node alone in its folder is examined by its path.
// Returns false when cancelled.
bool examine(const std::vector<const FileNode*>& nodes, std::size_t begin, std::size_t end, double cutoff,
             std::vector<std::uint8_t>& results, CancelFlag& cancel)
{
    const FileNode* openParent = nullptr;
    int folder = -1;
    std::string name;
    bool cancelled = false;
    for (std::size_t i = begin; i < end; ++i) {
        if ((i - begin) % kCancelStep == kCancelStep - 1 && cancel.isSet()) {
            cancelled = true;
            break;
        }
        const FileNode* node = nodes[i];
        const FileNode* parent = node->parent();
        struct stat info;
        bool examined = false;
        if (parent && parent != openParent && folder >= 0) {
            ::close(folder);
            folder = -1;
            openParent = nullptr;
        }
        const bool sharesFolder = parent && (parent == openParent || (i + 1 < end && nodes[i + 1]->parent() == parent));
        if (!sharesFolder) {
            examined = ::lstat(node->path().c_str(), &info) == 0;
        } else {
            if (parent != openParent) {
                folder = ::open(parent->path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                openParent = parent;
            }
            if (folder >= 0) {
                name.assign(node->name());
                examined = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
            }
        }
        results[i] = examined && static_cast<double>(info.st_mtim.tv_sec) < cutoff;
    }
    if (folder >= 0)
        ::close(folder);
    return !cancelled;
}

} // namespace

std::optional<std::vector<std::uint8_t>> modifiedBefore(const std::vector<const FileNode*>& nodes, double cutoff,
                                                        CancelFlag& cancel)
{
    std::vector<std::uint8_t> results(nodes.size(), 0);
    if (nodes.size() < kInlineBelow) {
        if (!examine(nodes, 0, nodes.size(), cutoff, results, cancel) || cancel.isSet())
            return std::nullopt;
        return results;
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        while (!stopped.load(std::memory_order_relaxed)) {
            std::size_t begin = next.fetch_add(kChunk);
            if (begin >= nodes.size())
                return;
            if (!examine(nodes, begin, std::min(begin + kChunk, nodes.size()), cutoff, results, cancel))
                stopped = true;
        }
    };
    unsigned threadCount = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    threadCount = static_cast<unsigned>(std::min<std::size_t>(threadCount, (nodes.size() + kChunk - 1) / kChunk));
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threadCount; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the caller's thread does the rest
        }
    }
    work();
    for (auto& t : helpers)
        t.join();
    if (stopped || cancel.isSet())
        return std::nullopt;
    return results;
}

} // namespace corvalinth
