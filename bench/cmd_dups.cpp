#include "bench/bench_commands.h"

#include "cleanup/duplicates/duplicate_finder.h"
#include "storage/scan/scanner.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

// corvalinth-bench dups PATH [--min BYTES] [--second-stage]
// Scans PATH with the real scanner, runs the duplicate finder over the tree
// and prints the groups, the wall time of scan and search together, the bytes
// read for digests and the peak resident memory.
//
// With --second-stage it then digests every file of every group in full with
// SHA-256 (the routine the finder uses for long lists of look-alikes), checks
// that the copies of each group digest alike, and times only that: a
// comparison with the bare SHA-256 rate.
int corvalinth::bench::dups(int argc, char** argv)
{
    const char* usage = "usage: corvalinth-bench dups PATH [--min BYTES] [--second-stage]\n";
    std::string root;
    long long minimum = 10'000'000;
    bool secondStage = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--second-stage") == 0) {
            secondStage = true;
        } else if (std::strcmp(argv[i], "--min") == 0 && i + 1 < argc) {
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
    // Stage timers from the phase changes the finder reports, on the wall
    // clock and in processor time (user + system, every thread).
    auto processorSeconds = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
               + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const auto scanned = std::chrono::steady_clock::now();
    const double scannedCpu = processorSeconds();
    auto comparing = scanned;
    double comparingCpu = -1;
    DuplicateProgress last;
    auto finder = DuplicateFinder::create();
    std::vector<DuplicateGroup> groups = finder
                                             ->find(scan.tree, scan.root, minimum,
                                                    [&](const DuplicateProgress& p) {
                                                        if (p.phase == "Comparing" && last.phase != "Comparing") {
                                                            comparing = std::chrono::steady_clock::now();
                                                            comparingCpu = processorSeconds();
                                                        }
                                                        last = p;
                                                    })
                                             .get();
    const auto end = std::chrono::steady_clock::now();
    const double endCpu = processorSeconds();
    const double seconds = std::chrono::duration<double>(end - start).count();
    if (comparing == scanned) {
        comparing = end;
        comparingCpu = endCpu;
    }
    auto between = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    const nlohmann::json stages = {
        {"scan", between(start, scanned)},           {"grouping", between(scanned, comparing)},
        {"comparing", between(comparing, end)},      {"scan_cpu", scannedCpu},
        {"grouping_cpu", comparingCpu - scannedCpu}, {"comparing_cpu", endCpu - comparingCpu}};

    nlohmann::json stage;
    if (secondStage) {
        // Process-wide CPU time: the opens run on opener threads.
        struct rusage before {
        }, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto stageStart = std::chrono::steady_clock::now();
        std::int64_t bytes = 0;
        int files = 0;
        bool failed = false;
        for (const DuplicateGroup& g : groups) {
            std::string first;
            for (const DuplicateFile& f : g.files) {
                const auto digest = DuplicateFinder::hash(f.path, DuplicateFinder::kFirstStageBytes, true,
                                                          DuplicateFinder::kOpenTimeout, {}, {});
                if (!digest || (!first.empty() && digest->digest != first))
                    failed = true;
                if (digest && first.empty())
                    first = digest->digest;
                bytes += g.size;
                ++files;
            }
        }
        const double stageSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stageStart).count();
        getrusage(RUSAGE_SELF, &after);
        auto cpu = [](const timeval& later, const timeval& earlier) {
            return static_cast<double>(later.tv_sec - earlier.tv_sec)
                   + static_cast<double>(later.tv_usec - earlier.tv_usec) / 1e6;
        };
        const double user = cpu(after.ru_utime, before.ru_utime);
        const double system = cpu(after.ru_stime, before.ru_stime);
        stage = {{"files", files},
                 {"bytes", bytes},
                 {"seconds", stageSeconds},
                 {"user_seconds", user},
                 {"system_seconds", system},
                 {"bytes_per_second", stageSeconds > 0 ? static_cast<double>(bytes) / stageSeconds : 0.0},
                 {"bytes_per_cpu_second", user + system > 0 ? static_cast<double>(bytes) / (user + system) : 0.0},
                 {"digests_match", !failed}};
    }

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
    out["stage_seconds"] = stages;
    out["bytes_read"] = last.bytesRead;
    out["peak_rss"] = static_cast<std::int64_t>(ru.ru_maxrss) * 1024;
    if (secondStage)
        out["second_stage"] = stage;
    // Names are raw bytes; invalid sequences are replaced only for showing.
    std::puts(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
