#include "bench/bench_commands.h"

#include "storage/search/search_engine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace corvalinth;

// corvalinth-bench name-search HOME TEXT
// Runs the home folder name search (what the search screen uses when no
// scan is loaded) with HOME as the home folder and the application's limit
// of 200, and prints the hits, their count and the time of the search.
int corvalinth::bench::nameSearch(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: corvalinth-bench name-search HOME TEXT\n", stderr);
        return 2;
    }
    // The home folder is where the platform layer says it is: $HOME.
    setenv("HOME", argv[0], 1);
    SearchQuery query;
    query.text = argv[1];

    auto start = std::chrono::steady_clock::now();
    std::vector<SearchHit> hits = SearchEngine::spotlight(query, 200);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    nlohmann::json list = nlohmann::json::array();
    for (const SearchHit& hit : hits)
        list.push_back(
            {{"path", hit.path}, {"size", hit.size}, {"isDirectory", hit.isDirectory}, {"relevance", hit.relevance}});
    nlohmann::json out = {
        {"hits", std::move(list)}, {"totalMatches", static_cast<std::int64_t>(hits.size())}, {"seconds", seconds}};
    // Names are raw bytes; JSON needs UTF-8, so invalid sequences are shown replaced.
    std::puts(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    // Walkers that are stuck in a folder past the time budget must not hold the exit.
    std::_Exit(0);
}
