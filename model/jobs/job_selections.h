#pragma once

#include "cleanup/junk/dev_junk_scanner.h"
#include "cleanup/duplicates/duplicate_group.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// What the measuring jobs tick in advance, and the figures and flags the
// screens read from their results.
namespace corvalinth::model {

struct JunkPreselection {
    std::set<std::string> findings;    // finding ids
    std::set<std::string> nodeModules; // node_modules paths
    bool operator==(const JunkPreselection&) const = default;
};

// After a developer-cache measurement: the safe caches without licence-like
// files when the user allows ticking in advance, and the idle node_modules
// folders whatever the setting. Only items a removal would move are ticked.
JunkPreselection junkPreselection(const DevJunkScanner::Results& results, bool preselectSafeJunk);

// The bytes of the ticked findings, candidates and node_modules folders that
// a removal would really move (a ticked finding that cannot be moved, and
// any review item, adds nothing).
std::int64_t selectedJunkBytes(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk,
                               const std::set<std::string>& selectedNodeModules);

// Every copy but the suggested keeper, in the groups without a risk.
std::set<std::string> safeDuplicateSelection(const std::vector<DuplicateGroup>& groups);

// The deep pass may still be run: not while measuring; after a finished
// quick pass, yes; after a finished deep pass, no.
bool canRescanJunk(bool scanning, bool done, const DevJunkScanner::Results& junk);

} // namespace corvalinth::model
