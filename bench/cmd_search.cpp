#include "bench/bench_commands.h"

#include "storage/tree/file_tree.h"
#include "storage/scan/scanner.h"
#include "storage/search/search_engine.h"
#include "storage/tree/tree_finalize.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <thread>

using namespace corvalinth;

namespace {

const char* kUsage = "usage: corvalinth-bench search ROOT TEXT [--min-size B] [--older-than DAYS] [--folders]\n"
                     "                               [--limit N] [--synthetic NODES] [--repeat N] [--cancel-test]\n";

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A tree of about `nodeCount` nodes built in memory, no disk involved:
// folders of 24 files and 4 subfolders, breadth first, with names drawn
// from a small vocabulary so text queries have realistic hit rates, and
// recorded modification times (the file system is asked only for nodes
// whose recorded time is too close to an age query's cut-off, and here
// none exists on disk, so those fail the age test).
std::shared_ptr<FileTree> syntheticTree(const std::string& rootPath, std::int64_t nodeCount)
{
    static const char* words[] = {"report", "photo",  "invoice", "holiday", "draft", "backup", "notes", "project",
                                  "Summer", "budget", "résumé",  "archive", "video", "scan",   "music", "export"};
    static const char* extensions[] = {"jpg", "mp4", "pdf", "txt", "zip", "cpp", "o", "mp3", "dmg", "dat", "PNG", "md"};
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot(rootPath);
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    // Modification times spread over the last three years, as a scan records them.
    const std::int64_t now = std::time(nullptr);
    std::int64_t made = 1;
    std::int64_t serial = 0;
    std::deque<FileNode*> queue{root};
    std::vector<FileNode*> children;
    while (!queue.empty()) {
        FileNode* folder = queue.front();
        queue.pop_front();
        children.clear();
        for (int i = 0; i < 24 && made < nodeCount; ++i, ++made) {
            const char* ext = extensions[next() % std::size(extensions)];
            std::string name = std::string(words[next() % std::size(words)]) + "-" + words[next() % std::size(words)]
                               + "-" + std::to_string(++serial) + "." + ext;
            std::int64_t size = static_cast<std::int64_t>((next() % 4'000'000) / 4096 * 4096);
            FileNode* file = arena.makeFile(arena.copyName(name), size, fileKindForName(name), false, folder);
            file->setModificationTime(now - static_cast<std::int64_t>(next() % (3 * 365 * 86'400)));
            children.push_back(file);
        }
        for (int i = 0; i < 4 && made < nodeCount; ++i, ++made) {
            std::string name = std::string(words[next() % std::size(words)]) + " folder " + std::to_string(++serial);
            FileNode* sub = arena.makeFolder(arena.copyName(name), folder);
            sub->setModificationTime(now - static_cast<std::int64_t>(next() % (3 * 365 * 86'400)));
            children.push_back(sub);
            queue.push_back(sub);
        }
        folder->setChildren(arena.makeChildList(children));
    }
    finalizeTree(root);
    return tree;
}

struct Timed {
    SearchOutcome outcome;
    double seconds;
};

Timed timedSearch(const SearchQuery& query, const FileNode* root, int limit)
{
    CancelFlag flag;
    auto start = std::chrono::steady_clock::now();
    SearchOutcome outcome = SearchEngine::search(query, root, limit, flag);
    return {std::move(outcome), secondsSince(start)};
}

// How long an older search takes to return once a newer query cancels it:
// the search is cancelled at 20 points spread over its normal running time.
nlohmann::json cancelLatency(const SearchQuery& query, const FileNode* root, int limit, double fullSeconds)
{
    std::vector<double> latencies;
    for (int step = 1; step <= 20; ++step) {
        CancelFlag flag;
        std::chrono::steady_clock::time_point cancelledAt;
        std::chrono::steady_clock::time_point returnedAt;
        std::thread searcher([&] {
            SearchEngine::search(query, root, limit, flag);
            returnedAt = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::duration<double>(fullSeconds * step / 21.0));
        cancelledAt = std::chrono::steady_clock::now();
        flag.cancel();
        searcher.join();
        // A search that ended on its own before the cancel says nothing.
        if (returnedAt > cancelledAt)
            latencies.push_back(std::chrono::duration<double>(returnedAt - cancelledAt).count());
    }
    if (latencies.empty())
        return {{"trials", 0}};
    std::sort(latencies.begin(), latencies.end());
    return {{"trials", latencies.size()},
            {"medianSeconds", latencies[latencies.size() / 2]},
            {"maxSeconds", latencies.back()}};
}

} // namespace

// corvalinth-bench search ROOT TEXT [--min-size B] [--older-than DAYS] [--folders]
// Scans ROOT (or builds a synthetic tree of NODES nodes in memory), runs the
// query over it with the application's limit of 500 and prints the hits,
// the total and the time of the search alone.
int corvalinth::bench::search(int argc, char** argv)
{
    std::vector<std::string> positional;
    SearchQuery query;
    int limit = 500;
    std::int64_t synthetic = 0;
    bool cancelTest = false;
    int repeat = 1;
    for (int i = 0; i < argc; ++i) {
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (std::strcmp(argv[i], "--min-size") == 0) {
            const char* v = value();
            if (!v)
                return std::fputs(kUsage, stderr), 2;
            query.minimumSize = std::atoll(v);
        } else if (std::strcmp(argv[i], "--older-than") == 0) {
            const char* v = value();
            if (!v)
                return std::fputs(kUsage, stderr), 2;
            query.olderThanDays = std::atoi(v);
        } else if (std::strcmp(argv[i], "--folders") == 0) {
            query.foldersOnly = true;
        } else if (std::strcmp(argv[i], "--limit") == 0) {
            const char* v = value();
            if (!v)
                return std::fputs(kUsage, stderr), 2;
            limit = std::atoi(v);
        } else if (std::strcmp(argv[i], "--synthetic") == 0) {
            const char* v = value();
            if (!v)
                return std::fputs(kUsage, stderr), 2;
            synthetic = std::atoll(v);
        } else if (std::strcmp(argv[i], "--repeat") == 0) {
            const char* v = value();
            if (!v)
                return std::fputs(kUsage, stderr), 2;
            repeat = std::max(1, std::atoi(v));
        } else if (std::strcmp(argv[i], "--cancel-test") == 0) {
            cancelTest = true;
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    query.text = positional[1];

    std::shared_ptr<FileTree> tree;
    double scanSeconds = 0;
    auto scanStart = std::chrono::steady_clock::now();
    if (synthetic > 0) {
        tree = syntheticTree(positional[0], synthetic);
    } else {
        ScanResult scanned = scanBlocking(positional[0]);
        if (scanned.outcome != ScanResult::Outcome::finished) {
            nlohmann::json error = {
                {"error", scanned.outcome == ScanResult::Outcome::failed ? scanned.message : "cancelled"}};
            std::puts(error.dump().c_str());
            return 1;
        }
        tree = scanned.tree;
    }
    scanSeconds = secondsSince(scanStart);
    const FileNode* root = tree->root();

    // With --repeat the search runs N times; "seconds" is the fastest run
    // (the others are noise from the machine), "medianSeconds" the median.
    Timed run = timedSearch(query, root, limit);
    std::vector<double> times{run.seconds};
    for (int i = 1; i < repeat; ++i)
        times.push_back(timedSearch(query, root, limit).seconds);
    std::sort(times.begin(), times.end());
    run.seconds = times.front();
    nlohmann::json hits = nlohmann::json::array();
    for (const SearchHit& hit : run.outcome.hits)
        hits.push_back(
            {{"path", hit.path}, {"size", hit.size}, {"isDirectory", hit.isDirectory}, {"relevance", hit.relevance}});
    nlohmann::json out = {
        {"hits", std::move(hits)}, {"totalMatches", run.outcome.totalMatches}, {"seconds", run.seconds}};
    if (repeat > 1)
        out["medianSeconds"] = times[times.size() / 2];
    if (synthetic > 0 || cancelTest) {
        out["nodes"] = root->descendantCount() + 1;
        out["treeSeconds"] = scanSeconds;
    }
    if (cancelTest)
        out["cancel"] = cancelLatency(query, root, limit, run.seconds);
    // Names are raw bytes; JSON needs UTF-8, so invalid sequences are shown replaced.
    std::puts(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    std::_Exit(0); // the tree is released by the operating system, not node by node
}
