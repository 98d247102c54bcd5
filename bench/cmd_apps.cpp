/*
 * Runs one inventory scan to its end and turns the result into a single line of JSON with three
 * arrays. The option decides only how the inventory is built; from the scan on, both routes share
 * the same code. Nothing reaches stdout before the scan is over, and bad arguments end with the
 * usage text on stderr and status 2.
 */
#include "bench/bench_commands.h"

#include "cleanup/apps/app_inventory.h"
#include "platform/xdg_paths.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

// corvalinth-bench apps [--home DIR]: one inventory scan, printed as JSON.
// With --home the user's folders are DIR and the XDG defaults under it.
int corvalinth::bench::apps(int argc, char** argv)
{
    std::string home;
    for (int i = 0; i < argc; ++i) {
        // A trailing --home with no folder fails the bounds test and falls through to the usage
        // text, so ++i stays inside argv. If the option is repeated, the last folder wins.
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else {
            std::fprintf(stderr, "usage: corvalinth-bench apps [--home DIR]\n");
            return 2;
        }
    }
    std::unique_ptr<AppInventory> inventory;
    if (home.empty()) {
        inventory = AppInventory::makeDefault(platform::kApplicationId);
    } else {
        auto where = platform::RegistryLocations::forHome(home);
        auto installed = std::make_shared<platform::InstalledApplications>(where);
        // The callback holds its own shared_ptr, so the lookup object outlives this block for as
        // long as the inventory keeps the callback.
        inventory = std::make_unique<AppInventory>(
            AppInventory::Locations::forHome(home), where, platform::kApplicationId, platform::kOrganisation,
            [installed](const std::string& id) { return installed->contains(id); });
    }
    // get() blocks until the scan has delivered its result, and rethrows if the scan stored an
    // exception.
    auto result = inventory->scan({}).get();

    using nlohmann::json;
    json apps = json::array();
    for (const auto& app : result.apps) {
        json items = json::array();
        for (const auto& item : app.supportItems)
            items.push_back({{"path", item.path},
                             {"category", item.category},
                             {"tier", junkTierName(item.tier)},
                             {"size", item.size}});
        apps.push_back({{"bundleID", app.bundleID},
                        {"name", app.name},
                        {"source", app.source},
                        {"isSystem", app.isSystemApp},
                        {"bundleSize", app.bundleSize},
                        {"supportItems", items}});
    }
    // The bundleID field is printed as "key" here but as "bundleID" for apps, so a reader of the
    // output needs both names.
    json leftovers = json::array();
    for (const auto& l : result.leftovers)
        leftovers.push_back({{"path", l.path}, {"key", l.bundleID}, {"category", l.category}, {"size", l.size}});
    json unclaimed = json::array();
    for (const auto& u : result.unclaimed)
        unclaimed.push_back({{"path", u.path}, {"size", u.size}});
    json out = {{"apps", apps}, {"leftovers", leftovers}, {"unclaimed", unclaimed}};
    // Names are raw bytes; replace what is not UTF-8 rather than fail.
    std::cout << out.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}
