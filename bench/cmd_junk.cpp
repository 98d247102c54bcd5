#include "bench/bench_commands.h"

#include <cstdio>

int corvalinth::bench::junk(int, char**)
{
    std::fputs("corvalinth-bench: this command is not built yet\n", stderr);
    return 2;
}
