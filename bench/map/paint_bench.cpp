#include "bench/map/map_bench_commands.h"

#include <cstdio>

namespace corvalinth::bench {

int mapPaint(int, char**)
{
    std::fputs("paint: not built yet\n", stderr);
    return 1;
}

int mapHover(int, char**)
{
    std::fputs("hover: not built yet\n", stderr);
    return 1;
}

} // namespace corvalinth::bench
