/*
 * Times the treemap layout and the list rows on trees built in memory, printing one JSON object
 * per command. Each command builds its tree before the clock starts, has timeRuns repeat the job,
 * and reports the best and median times with the last run's result count.
 */
#include "bench/map/map_bench_commands.h"
#include "bench/map/synthetic_trees.h"

#include "screens/understand/map/largest_files.h"
#include "screens/understand/map/treemap_layout.h"

#include <cstdio>

namespace corvalinth::bench {

namespace map = screens::understand::map;

int mapLayout(int argc, char** argv)
{
    // option() starts looking at argv[1], so argv[0] has to be the command name.
    const auto children = static_cast<std::int64_t>(option(argc, argv, "--children", 1'000'000));
    const int repeat = static_cast<int>(option(argc, argv, "--repeat", 20));
    auto tree = wideFolder(children);
    std::size_t tiles = 0;
    // The vector is new in each run, so its allocation and release are timed too; only the count
    // outlives the lambda.
    const Timings t = timeRuns(repeat, [&] {
        std::vector<map::treemap::Tile> out;
        out.reserve(512);
        map::treemap::layout(tree->root()->children(), {0, 0, 1200, 800}, 0, 1, map::treemap::kTileCap, out);
        tiles = out.size();
    });
    std::printf("{\"children\":%lld,\"tiles\":%zu,\"bestMs\":%.3f,\"medianMs\":%.3f}\n",
                static_cast<long long>(children), tiles, t.best, t.median);
    return 0;
}

int mapListRowsBench(int argc, char** argv)
{
    const auto nodes = static_cast<std::int64_t>(option(argc, argv, "--nodes", 2'000'000));
    const int repeat = static_cast<int>(option(argc, argv, "--repeat", 10));
    auto tree = bushyTree(nodes);
    std::size_t rows = 0;
    const Timings t = timeRuns(repeat, [&] { rows = map::mapListRows(tree->root(), {}).size(); });
    std::printf("{\"nodes\":%lld,\"rows\":%zu,\"bestMs\":%.3f,\"medianMs\":%.3f}\n", static_cast<long long>(nodes),
                rows, t.best, t.median);
    return 0;
}

} // namespace corvalinth::bench
