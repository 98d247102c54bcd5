/*
 * Turns measurement results into ticks, byte totals and flags, keeping no state between calls. The
 * developer-cache job takes its ticks from here, and JunkState binds its ticked total and its
 * rescan flag to these functions.
 */
#include "model/jobs/job_selections.h"

#include "model/reclaim/reclaimable.h"

namespace corvalinth::model {

JunkPreselection junkPreselection(const DevJunkScanner::Results& results, bool preselectSafeJunk)
{
    JunkPreselection out;
    if (preselectSafeJunk)
        out.findings = results.preselectedIDs();
    for (const auto& n : results.nodeModules)
        if (isPreselected(n))
            out.nodeModules.insert(n.path);
    return out;
}

std::int64_t selectedJunkBytes(const DevJunkScanner::Results& junk, const std::set<std::string>& selectedJunk,
                               const std::set<std::string>& selectedNodeModules)
{
    std::int64_t total = 0;
    // Findings and candidates are both looked up in the one set of ticked ids; node_modules
    // folders have their own set, keyed by path.
    for (const auto* list : {&junk.findings, &junk.candidates})
        for (const auto& f : *list)
            if (selectedJunk.count(f.id) && wouldMove(f))
                total += f.freeable();
    for (const auto& n : junk.nodeModules)
        if (selectedNodeModules.count(n.path) && wouldMove(n))
            total += n.freeable();
    return total;
}

std::set<std::string> safeDuplicateSelection(const std::vector<DuplicateGroup>& groups)
{
    std::set<std::string> out;
    // A path that qualifies in two groups still appears once, because the result is a set.
    for (const auto& g : groups)
        for (const auto& f : g.files)
            if (ticksWithKeepersKept(g, f))
                out.insert(f.path);
    return out;
}

bool canRescanJunk(bool scanning, bool done, const DevJunkScanner::Results& junk)
{
    if (scanning)
        return false;
    // searchedByConvention marks a finished deep pass: done with false gives true, done with true
    // gives false.
    if (done)
        return !junk.searchedByConvention;
    return true;
}

} // namespace corvalinth::model
