#pragma once

#include "cleanup/junk/dev_junk_scanner.h"
#include "model/removal/removal_run.h"
#include "model/removal/running_apps.h"

#include <map>
#include <optional>
#include <set>
#include <string>

// Moving ticked developer caches and node_modules folders to the Trash. The
// whole request is refused while a program that owns one of the chosen
// caches runs; an owner that starts during the run stops the items it owns
// that come after its start.
namespace corvalinth::model {

struct JunkRemovalRequest {
    DevJunkScanner::Results junk;
    std::set<std::string> selectedJunk;        // finding ids
    std::set<std::string> selectedNodeModules; // paths
    std::string home;
    RunningAppsProvider running;
};

// Reads the running programs (so it runs off the GUI thread) and decides.
RemovalDecision prepareJunkRemoval(const JunkRemovalRequest& request);

// What the per-item check knows of each item to move.
struct JunkItemFacts {
    std::map<std::string, std::vector<std::string>> owners; // findings only, also when empty
    std::map<std::string, std::optional<FileIdentity>> identities;
    std::map<std::string, std::string> roots; // the folder each item was measured under
    RunningAppsProvider running;
};
std::optional<std::string> verifyJunkBeforeMove(const std::string& path, const JunkItemFacts& facts);

// Drops moved items from the findings, node_modules and candidates (review
// items stay) and, because something moved, every tick.
void pruneJunk(DevJunkScanner::Results& junk, std::set<std::string>& selectedJunk,
               std::set<std::string>& selectedNodeModules, const MovedPaths& moved);

} // namespace corvalinth::model
