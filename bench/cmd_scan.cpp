#include "bench/bench_commands.h"

#include "storage/scan/scanner.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

// corvalinth-bench scan PATH [--workers N]
// Scans PATH with the real scanner and prints its totals, the wall time, the
// peak resident memory and the tree's own storage per node.
int corvalinth::bench::scan(int argc, char** argv)
{
    std::string root;
    int workers = Scanner::defaultWorkerCount();
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc)
            workers = std::atoi(argv[++i]);
        else if (root.empty())
            root = argv[i];
        else {
            std::fputs("usage: corvalinth-bench scan PATH [--workers N]\n", stderr);
            return 2;
        }
    }
    if (root.empty() || workers < 1) {
        std::fputs("usage: corvalinth-bench scan PATH [--workers N]\n", stderr);
        return 2;
    }

    ScanResult r = scanBlocking(root, workers, Scanner::kDefaultStallTimeout);
    if (r.outcome != ScanResult::Outcome::finished) {
        nlohmann::json error = {{"error", r.outcome == ScanResult::Outcome::failed ? r.message : "cancelled"}};
        std::puts(error.dump().c_str());
        return 1;
    }

    std::int64_t folders = 0;
    std::int64_t nodes = 0;
    std::vector<const FileNode*> stack{r.root};
    while (!stack.empty()) {
        const FileNode* node = stack.back();
        stack.pop_back();
        ++nodes;
        if (node->isDirectory())
            ++folders;
        for (const FileNode* child : node->children())
            stack.push_back(child);
    }

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const std::int64_t peakRss = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
    const std::size_t treeBytes = r.tree->reservedBytes();

    nlohmann::json out = {
        {"files", r.progress.filesSeen},
        {"bytes", r.root->size()},
        {"folders", folders},
        {"problems", r.problems},
        {"complete", r.isComplete},
        {"seconds", r.progress.elapsed},
        {"peak_rss", peakRss},
        {"nodes", nodes},
        {"bytes_per_node", nodes ? static_cast<double>(treeBytes) / static_cast<double>(nodes) : 0.0},
    };
    std::puts(out.dump().c_str());
    std::fflush(stdout);
    // The tree is released by the operating system: freeing millions of
    // nodes one block at a time only adds to the measured time.
    std::_Exit(0);
}
