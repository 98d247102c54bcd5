#include "bench/bench_commands.h"

#include "storage/trash/trash.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

// corvalinth-bench trash-move --root ROOT PATH...
// Measures each PATH as a finder would, then moves them all to the Trash with
// the full per-item re-check, and prints the outcome.
int corvalinth::bench::trashMove(int argc, char** argv)
{
    std::string root;
    std::vector<std::string> paths;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            root = argv[++i];
        else
            paths.emplace_back(argv[i]);
    }
    if (root.empty() || paths.empty()) {
        std::fputs("usage: corvalinth-bench trash-move --root ROOT PATH...\n", stderr);
        return 2;
    }

    std::vector<Trash::Item> items;
    for (const auto& path : paths) {
        auto measurement = Trash::measureItem(path, false, {}, {});
        items.push_back({path, root, measurement.identity, measurement.bytes});
    }
    auto outcome = Trash::move(items);

    nlohmann::json out;
    out["moved"] = outcome.moved;
    out["failed"] = nlohmann::json::array();
    for (const auto& f : outcome.failed)
        out["failed"].push_back({{"path", f.path}, {"reason", f.reason}});
    out["reclaimed"] = outcome.reclaimed;
    // Names are raw bytes; invalid UTF-8 is shown with replacement characters.
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0; // refusals and failures are part of the outcome, not an error of the command
}
