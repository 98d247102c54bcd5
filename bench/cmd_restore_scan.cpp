// corvalinth-bench restore-scan --write FILE --entries N
// corvalinth-bench restore-scan FILE
//
// The first form writes a saved scan of N entries (8% folders, names of about
// 20 bytes, in the order the program saves) and prints its size. The second
// restores FILE the way the program does at launch, as a stream straight
// into its tree, and prints the tree's own heap bytes (mallinfo2: in-use plus
// mapped), the process's resident memory before the restore and at its peak
// (VmHWM), the peak growth over the tree, and the seconds taken. Run the two
// forms as separate processes, so the writing leaves nothing behind.

#include "bench/bench_commands.h"

#include "storage/history/scan_cache.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

std::size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::int64_t statusBytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(wanted, 0) == 0)
            return std::atoll(line.c_str() + wanted.size()) * 1024;
    return -1;
}

std::string nameFor(std::uint64_t i, bool folder)
{
    static const char* const stems[] = {"component", "index", "package", "thumbnail", "chapter", "build", "src"};
    static const char* const extensions[] = {".js", ".png", ".txt", ".json", ".o", ".mp4", ".c", ".h"};
    char hex[24];
    std::snprintf(hex, sizeof hex, "-%llx", static_cast<unsigned long long>(i * 2654435761u % 0xFFFFFFFu));
    std::string name = std::string(stems[i % 7]) + hex;
    if (!folder)
        name += extensions[i % 8];
    return name;
}

int write(const char* path, std::uint64_t entries)
{
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 1;
    }
    // Keys in the order the program's save writes them.
    std::fputs("{\"fileCount\":1,\"isPartial\":false,\"nodes\":[", out);
    std::fputs("{\"c\":1,\"d\":true,\"k\":0,\"m\":1,\"n\":\"bench\",\"p\":-1,\"s\":1}", out);
    struct Open {
        std::uint64_t index;
        int left; // children still to write; the root never runs out
        int depth;
    };
    std::vector<Open> open{{0, -1, 0}};
    for (std::uint64_t i = 1; i < entries; ++i) {
        while (open.back().left == 0)
            open.pop_back();
        Open& parent = open.back();
        if (parent.left > 0)
            --parent.left;
        const bool folder = i % 12 == 0 && parent.depth < 8;
        const std::string name = nameFor(i, folder);
        std::fprintf(out, ",{\"c\":1,\"d\":%s,\"k\":%d,\"m\":%d,\"n\":\"%s\",\"p\":%llu,\"s\":%llu}",
                     folder ? "true" : "false", folder ? 0 : 1 + static_cast<int>(i % 9), folder ? 1 : 0,
                     name.c_str(), static_cast<unsigned long long>(parent.index),
                     static_cast<unsigned long long>(4096 * (1 + i % 97)));
        if (folder)
            open.push_back({i, 6 + static_cast<int>(i % 15), parent.depth + 1});
    }
    std::fputs("],\"rootPath\":\"/home/bench\",\"takenAt\":787000000.0,\"totalSize\":1,\"unreadableCount\":0}", out);
    const long bytes = std::ftell(out);
    std::fclose(out);
    nlohmann::json result = {{"file", path}, {"entries", entries}, {"bytes", bytes}};
    std::cout << result.dump() << '\n';
    return 0;
}

} // namespace

int corvalinth::bench::restoreScan(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[0], "--write") == 0 && std::strcmp(argv[2], "--entries") == 0)
        return write(argv[1], std::strtoull(argv[3], nullptr, 10));
    if (argc != 1) {
        std::fputs("usage: corvalinth-bench restore-scan --write FILE --entries N\n"
                   "       corvalinth-bench restore-scan FILE\n",
                   stderr);
        return 2;
    }
    const std::int64_t residentBefore = statusBytes("VmRSS");
    const std::size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    auto restored = corvalinth::ScanCache::restore(argv[0]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!restored) {
        std::fprintf(stderr, "restore-scan: %s was not restored\n", argv[0]);
        return 1;
    }
    const std::size_t treeBytes = heapInUse() - heapBefore;
    const std::int64_t peak = statusBytes("VmHWM");
    const std::int64_t entries = restored->tree->root()->descendantCount() + 1;
    nlohmann::json result = {
        {"entries", entries},
        {"seconds", seconds},
        {"treeBytes", treeBytes},
        {"treeBytesPerEntry", static_cast<double>(treeBytes) / static_cast<double>(entries)},
        {"residentBefore", residentBefore},
        {"peakResident", peak},
        {"peakGrowthOverTree", static_cast<double>(peak - residentBefore) / static_cast<double>(treeBytes)},
    };
    std::cout << result.dump() << '\n';
    return 0;
}
