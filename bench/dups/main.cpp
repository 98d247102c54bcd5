#include "bench/bench_commands.h"

// corvalinth-dups-bench PATH [--min BYTES] [--second-stage]: the `dups`
// command of corvalinth-bench in a program without Qt, so that a run's
// processor time is the scan's and the finder's, not that of loading the
// Qt libraries the other commands need (about 0.13 s per start here). In
// the application Qt is loaded long before a comparison starts.
int main(int argc, char** argv)
{
    return corvalinth::bench::dups(argc - 1, argv + 1);
}
