/*
 * Runs one benchmark chosen by name: main looks up the first argument in a single table and
 * returns the chosen function's result as the exit status. The usage text is printed from the same
 * table, so a new entry appears there too.
 */
#include "bench/bench_commands.h"

#include <cstdio>
#include <cstring>

namespace {
struct Command {
    const char* name;
    int (*run)(int, char**);
};

constexpr Command commands[] = {
    {"tree-memory", corvalinth::bench::treeMemory},
    {"scan", corvalinth::bench::scan},
    {"bare-walk", corvalinth::bench::bareWalk},
    {"trash-move", corvalinth::bench::trashMove},
    {"search", corvalinth::bench::search},
    {"name-search", corvalinth::bench::nameSearch},
    {"junk", corvalinth::bench::junk},
    {"dups", corvalinth::bench::dups},
    {"apps", corvalinth::bench::apps},
    {"monitor-sample", corvalinth::bench::monitorSample},
    {"model-scan", corvalinth::bench::modelScan},
    {"model-remove", corvalinth::bench::modelRemove},
    {"restore-scan", corvalinth::bench::restoreScan},
    {"disk-figures", corvalinth::bench::diskFigures},
};

void usage()
{
    std::fputs("usage: corvalinth-bench COMMAND [ARGS...]\ncommands:", stderr);
    for (const auto& c : commands)
        std::fprintf(stderr, " %s", c.name);
    std::fputs("\n", stderr);
}
} // namespace

int main(int argc, char** argv)
{
    // Without a command, argv[1] is the null that ends argv, which strcmp must not be given.
    if (argc < 2) {
        usage();
        return 2;
    }
    // For "scan /tmp --workers 4" argc drops from 5 to 3 and the command sees "/tmp" as argv[0].
    for (const auto& c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "corvalinth-bench: unknown command '%s'\n", argv[1]);
    usage();
    return 2;
}
