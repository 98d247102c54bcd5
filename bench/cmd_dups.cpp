#include "bench/bench_commands.h"

#include "cleanup/duplicate_finder.h"
#include "storage/scanner.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

// corvalinth-bench dups PATH [--min BYTES]
// Scans PATH with the real scanner, runs the duplicate finder over the tree
// and prints the groups, the wall time of scan and search together, the bytes
// read for digests and the peak resident memory.
int corvalinth::bench::dups(int argc, char** argv)
{
    const char* usage = "usage: corvalinth-bench dups PATH [--min BYTES]\n";
    std::string root;
    long long minimum = 10'000'000;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--min") == 0 && i + 1 < argc) {
            char* end = nullptr;
            minimum = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || minimum < 0) {
                std::fputs(usage, stderr);
                return 2;
            }
        } else if (root.empty()) {
            root = argv[i];
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (root.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    ScanResult scan = scanBlocking(root);
    if (scan.outcome != ScanResult::Outcome::finished) {
        nlohmann::json error = {{"error", scan.outcome == ScanResult::Outcome::failed ? scan.message : "cancelled"}};
        std::puts(error.dump().c_str());
        return 1;
    }
    DuplicateProgress last;
    auto finder = DuplicateFinder::create();
    std::vector<DuplicateGroup> groups =
        finder->find(scan.tree, scan.root, minimum, [&](const DuplicateProgress& p) { last = p; }).get();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);

    nlohmann::json out;
    out["groups"] = nlohmann::json::array();
    for (const DuplicateGroup& g : groups) {
        nlohmann::json files = nlohmann::json::array();
        for (const DuplicateFile& f : g.files)
            files.push_back({{"path", f.path}, {"keeper", f.isKeeper}});
        out["groups"].push_back({{"size", g.size}, {"risk", name(g.risk)}, {"files", files}});
    }
    out["seconds"] = seconds;
    out["bytes_read"] = last.bytesRead;
    out["peak_rss"] = static_cast<std::int64_t>(ru.ru_maxrss) * 1024;
    // Names are raw bytes; invalid sequences are replaced only for showing.
    std::puts(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
