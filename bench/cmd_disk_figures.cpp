#include "bench/bench_commands.h"

#include "model/disk_info.h"
#include "platform/disk_figures.h"
#include "platform/volume_space.h"

#include <nlohmann/json.hpp>


#include <iostream>
#include <string>

// corvalinth-bench disk-figures [PATH]: the figures every screen shows for
// the volume holding PATH ("/" by default), from the one statvfs reading and
// from the model's measurement, for comparison with df's columns.
int corvalinth::bench::diskFigures(int argc, char** argv)
{
    const std::string path = argc > 0 ? argv[0] : "/";
    const auto space = platform::readVolumeSpace(path);
    const auto figures = space ? platform::diskFigures(*space) : std::nullopt;
    if (!figures) {
        std::cerr << "disk-figures: no reading for " << path << "\n";
        return 1;
    }
    const model::DiskInfo disk = model::DiskInfo::measure(path);
    nlohmann::json out = {
        {"path", path},
        {"size", figures->size},
        {"used", figures->used},
        {"free", figures->free},
        {"reserved", figures->reserved},
        {"usedPercent", figures->usedPercent},
        {"readOnly", figures->readOnly},
        {"model", {{"total", disk.total()}, {"available", disk.available()}, {"used", disk.used()}}},
    };
    std::cout << out.dump() << "\n";
    return 0;
}
