#include "model/removal/duplicate_removal.h"

#include "platform/path_text.h"
#include "storage/format/counted_noun.h"

#include <algorithm>

namespace corvalinth::model {

RemovalDecision prepareDuplicateRemoval(const std::vector<DuplicateGroup>& groups,
                                        const std::set<std::string>& selection)
{
    DuplicateRemovalPlan plan = DuplicateFinder::planRemoval(groups, selection);
    std::vector<Trash::Failure> skipped;
    for (auto& [path, reason] : plan.skipped)
        skipped.push_back({path, reason});

    if (plan.paths.empty()) {
        if (skipped.empty())
            return RemovalDecision::nothing();
        const std::size_t count = skipped.size();
        return RemovalDecision::refuse(
            refusalReceipt(std::move(skipped), plainCountedNoun(static_cast<std::int64_t>(count), "file")));
    }

    // The identity of each copy is taken now, right after the plan found it
    // unchanged since the comparison. At its turn the copy must still match
    // its stamp (the per-copy test) and the move re-checks this identity on
    // descriptors, so nothing put in its place after the test can be moved.
    std::vector<Trash::Item> items;
    items.reserve(plan.paths.size());
    for (const auto& path : plan.paths) {
        auto bytes = plan.bytes.find(path);
        items.push_back({path, platform::parentFolder(Trash::standardizedPath(path)), FileIdentity::of(path),
                         bytes == plan.bytes.end() ? 0 : bytes->second});
    }

    RemovalRun run;
    run.subject = plainCountedNoun(static_cast<std::int64_t>(plan.paths.size()), "duplicate");
    run.total = static_cast<int>(plan.paths.size());
    auto shared = std::make_shared<DuplicateRemovalPlan>(std::move(plan));
    run.work = [shared, items = std::move(items), skipped = std::move(skipped)](const Trash::Progress& progress) {
        const DuplicateRemovalPlan& p = *shared;
        Trash::Outcome outcome = Trash::move(items, progress, [&p](const std::string& path) {
            return verifyDuplicateBeforeMove(path, p.stamps, p.keptAgainst);
        });
        // The copies that failed now come first, then those the plan kept back.
        outcome.failed.insert(outcome.failed.end(), skipped.begin(), skipped.end());
        return outcome;
    };
    return RemovalDecision::start(std::move(run));
}

std::optional<std::string>
verifyDuplicateBeforeMove(const std::string& path, const std::map<std::string, FileStamp>& stamps,
                          const std::map<std::string, DuplicateRemovalPlan::Kept>& keptAgainst)
{
    auto recorded = stamps.find(path);
    if (recorded == stamps.end())
        return "was never verified";
    const std::optional<FileStamp> now = FileStamp::read(path);
    if (!now)
        return "gone before it could be moved";
    if (*now != recorded->second)
        return "changed before it could be moved";
    auto kept = keptAgainst.find(path);
    if (kept == keptAgainst.end())
        return "Corvalinth did not record which copy this one was kept against, so it will not move it. Compare again.";
    const std::optional<FileStamp> keeperNow = FileStamp::read(kept->second.path);
    if (!keeperNow)
        return "the copy this one was kept against is gone \u2014 nothing was moved, so you still have this one";
    if (*keeperNow != kept->second.stamp)
        return "the copy this one was kept against has changed \u2014 nothing was moved";
    return std::nullopt;
}

void pruneDuplicateGroups(std::vector<DuplicateGroup>& groups, std::set<std::string>& selection,
                          const MovedPaths& moved)
{
    for (auto& group : groups)
        std::erase_if(group.files, [&](const DuplicateFile& f) { return moved.count(f.path) > 0; });
    std::erase_if(groups, [](const DuplicateGroup& g) { return g.files.size() < 2; });
    // A tick that no group holds any more (a moved copy, or the last copy
    // of a group that left) would count toward a removal that can do nothing.
    std::set<std::string> listed;
    for (const auto& group : groups)
        for (const auto& f : group.files)
            listed.insert(f.path);
    std::erase_if(selection, [&](const std::string& path) { return listed.count(path) == 0; });
}

} // namespace corvalinth::model
