#pragma once

#include "cleanup/duplicates/duplicate_finder.h"
#include "model/removal/removal_run.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Moving ticked duplicate copies to the Trash: at least one verified copy of
// every content stays on disk, and a copy moves only while it and the copy
// kept in its place are still exactly the files that were compared.
namespace corvalinth::model {

// Makes the plan (it reads every selected copy's stamp, so it runs off the
// GUI thread) and decides: the run, a receipt of skipped copies when the
// plan moves nothing, or nothing at all.
RemovalDecision prepareDuplicateRemoval(const std::vector<DuplicateGroup>& groups,
                                        const std::set<std::string>& selection);

// The check of one copy right before it moves; absent when it may move.
std::optional<std::string>
verifyDuplicateBeforeMove(const std::string& path, const std::map<std::string, FileStamp>& stamps,
                          const std::map<std::string, DuplicateRemovalPlan::Kept>& keptAgainst);

// Drops moved copies from their groups (order kept), groups left with fewer
// than two copies, and every tick that no remaining group holds.
void pruneDuplicateGroups(std::vector<DuplicateGroup>& groups, std::set<std::string>& selection,
                          const MovedPaths& moved);

} // namespace corvalinth::model
