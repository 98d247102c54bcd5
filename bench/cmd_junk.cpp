// corvalinth-bench junk --home DIR [--deep] [--cancel-after SECONDS]
// Runs the developer-cache finder over DIR and prints what it found.
#include "bench/bench_commands.h"
#include "cleanup/junk/dev_junk_scanner.h"
#include "platform/xdg_paths.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

void usage()
{
    std::fputs("usage: corvalinth-bench junk --home DIR [--deep] [--cancel-after SECONDS]\n", stderr);
}

} // namespace

// Checks the arguments, settles the environment, then times one scan and prints it. Bad arguments
// give status 2; a cancelled scan still prints its results and returns 0. Changes to the
// environment last for the rest of the process.
int corvalinth::bench::junk(int argc, char** argv)
{
    std::string home;
    bool deep = false;
    // A negative value means no cancellation; 0 is a valid delay and cancels right after the
    // start.
    double cancelAfter = -1;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--deep") == 0) {
            deep = true;
        } else if (std::strcmp(argv[i], "--cancel-after") == 0 && i + 1 < argc) {
            cancelAfter = std::atof(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }
    // The empty test comes first so that home[0] is a real character. Relative paths are refused.
    if (home.empty() || home[0] != '/') {
        usage();
        return 2;
    }
    // Trailing slashes would make the user's own home look like another folder in the comparison
    // below. "/tmp/h//" becomes "/tmp/h", while "/" alone is kept by the size test.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    // A folder other than the user's own home is measured as a home folder
    // of its own: its XDG folders are its defaults, not the user's.
    if (home != platform::homeFolder()) {
        // This must come before the scanner is built and its scan starts, so that anything reading
        // these variables sees the new home, and no scan work runs while the environment changes.
        setenv("HOME", home.c_str(), 1);
        for (const char* v : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            unsetenv(v);
    }

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    DevJunkScanner scanner(home);
    auto future = scanner.scan(deep, {});
    double afterCancel = -1;
    if (cancelAfter >= 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(cancelAfter));
        const auto cancelledAt = Clock::now();
        scanner.cancel();
        // Waiting here makes the figure the delay from cancel() until the result is ready. A scan
        // that ended during the sleep gives a value near zero.
        future.wait();
        afterCancel = std::chrono::duration<double>(Clock::now() - cancelledAt).count();
    }
    const auto results = future.get();
    // The sleep before a cancellation is part of this time: with --cancel-after 5, a scan that
    // took 1 second still shows at least 5.
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    // Fetched once, then each finding is looked up by its id.
    const auto preselected = results.preselectedIDs();
    nlohmann::json out;
    out["findings"] = nlohmann::json::array();
    for (const auto& f : results.findings)
        out["findings"].push_back({{"id", f.id},
                                   {"path", f.path},
                                   {"tier", junkTierName(f.tier)},
                                   {"size", f.size},
                                   {"removable", f.removable},
                                   {"preselected", preselected.count(f.id) > 0}});
    out["nodeModules"] = nlohmann::json::array();
    for (const auto& n : results.nodeModules)
        out["nodeModules"].push_back({{"path", n.path}, {"size", n.size}, {"idle", n.isIdle()}});
    out["candidates"] = nlohmann::json::array();
    for (const auto& c : results.candidates)
        out["candidates"].push_back({{"path", c.path}, {"size", c.size}, {"removable", c.removable}});
    out["reviewItems"] = nlohmann::json::array();
    for (const auto& r : results.reviewItems)
        out["reviewItems"].push_back({{"path", r.path}, {"size", r.size}});
    out["seconds"] = seconds;
    // The key is left out when no cancellation was asked for, so the -1 start value is never
    // printed.
    if (cancelAfter >= 0)
        out["secondsAfterCancel"] = afterCancel;
    // Paths are raw bytes; names that are not UTF-8 are shown repaired.
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}
