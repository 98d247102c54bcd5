// corvalinth-map-bench COMMAND [ARGS]: prints one JSON object.
//   layout [--children N] [--repeat R]     one folder of N children on 1200 x 800, depth 2
//   list-rows [--nodes N] [--repeat R]     the list mode's 200 rows at the root of an N-node tree
#include "bench/map/map_bench_commands.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    using namespace corvalinth::bench;
    struct Command {
        const char* name;
        int (*run)(int, char**);
    };
    const Command commands[] = {{"layout", mapLayout},
                                {"list-rows", mapListRowsBench},
                                {"paint", mapPaint},
                                {"hover", mapHover},
                                {"show", mapShow}};
    if (argc >= 2)
        for (const Command& c : commands)
            if (std::strcmp(argv[1], c.name) == 0)
                return c.run(argc - 1, argv + 1);
    std::fputs("usage: corvalinth-map-bench layout|list-rows|paint|hover|show [--option value ...]\n", stderr);
    return 2;
}
