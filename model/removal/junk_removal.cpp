/*
 * Decides whether ticked junk findings and node_modules folders can go to the Trash, and builds
 * the run that moves them. A running owner of any chosen finding refuses the whole request before
 * a run exists. During the run the same question is put again per item, followed by checks of the
 * file's owner, identity and root. Afterwards the moved paths are taken out of the results and the
 * ticks are cleared.
 */
#include "model/removal/junk_removal.h"

#include "platform/user_accounts.h"
#include "storage/format/counted_noun.h"

#include <sys/stat.h>

#include <algorithm>

namespace corvalinth::model {

namespace {

std::string runningOwnerReason(const std::string& owner)
{
    return owner
           + " is running. Quit it first \u2014 moving its cache now would corrupt whatever it writes on the way out.";
}

} // namespace

RemovalDecision prepareJunkRemoval(const JunkRemovalRequest& request)
{
    // Review items are never part of a removal, whatever is ticked; a
    // finding that cannot be moved is not part of the request at all.
    std::vector<const JunkFinding*> chosen;
    // Both lists share one set of ticks, keyed by finding id; node_modules folders are ticked by
    // path in a set of their own.
    for (const auto* list : {&request.junk.findings, &request.junk.candidates})
        for (const auto& f : *list)
            if (request.selectedJunk.count(f.id) && f.removable)
                chosen.push_back(&f);

    // Asked once, so all findings are judged against the same list. Without a provider nothing
    // counts as running.
    const auto running = request.running ? request.running() : std::vector<OwnerCheck::RunningApp>{};
    std::vector<Trash::Failure> blocked;
    // Holds the last blocked finding, so it names the right one only when exactly one is blocked.
    const JunkFinding* onlyBlocked = nullptr;
    for (const auto* f : chosen) {
        const std::string owner = runningOwnerName(f->owners, running);
        if (owner.empty())
            continue;
        blocked.push_back({f->path, runningOwnerReason(owner)});
        onlyBlocked = f;
    }
    // One blocked finding among three stops the other two as well, and the receipt carries its
    // title; with two blocked, the subject is a count. The subject is built before blocked is
    // moved away.
    if (!blocked.empty()) {
        std::string subject = blocked.size() == 1 ? onlyBlocked->title
                                                  : plainCountedNoun(static_cast<std::int64_t>(blocked.size()), "item");
        return RemovalDecision::refuse(refusalReceipt(std::move(blocked), std::move(subject)));
    }

    auto facts = std::make_shared<JunkItemFacts>();
    facts->running = request.running;
    std::vector<Trash::Item> items;
    for (const auto* f : chosen) {
        const std::string root = f->root.empty() ? request.home : f->root;
        // The receipt counts what the move frees: bytes still linked from
        // outside stay on the disk.
        items.push_back({f->path, root, f->identity, f->freeable()});
        facts->owners[f->path] = f->owners;
        facts->identities[f->path] = f->identity;
        facts->roots[f->path] = root;
    }
    // These get no owners entry, so verifyJunkBeforeMove skips the running question for them.
    for (const auto& n : request.junk.nodeModules) {
        if (!request.selectedNodeModules.count(n.path) || !n.removable)
            continue;
        items.push_back({n.path, request.home, n.identity, n.freeable()});
        facts->identities[n.path] = n.identity;
        facts->roots[n.path] = request.home;
    }
    if (items.empty())
        return RemovalDecision::nothing();

    RemovalRun run;
    run.subject = plainCountedNoun(static_cast<std::int64_t>(items.size()), "item");
    run.total = static_cast<int>(items.size());
    run.work = [items = std::move(items), facts](const Trash::Progress& progress) {
        return Trash::move(items, progress,
                           [facts](const std::string& path) { return verifyJunkBeforeMove(path, *facts); });
    };
    return RemovalDecision::start(std::move(run));
}

// The first reason found wins, and no value lets the item move.
std::optional<std::string> verifyJunkBeforeMove(const std::string& path, const JunkItemFacts& facts)
{
    // The provider is asked only for items that have owners.
    if (auto owners = facts.owners.find(path); owners != facts.owners.end() && !owners->second.empty()) {
        const auto running = facts.running ? facts.running() : std::vector<OwnerCheck::RunningApp>{};
        const std::string owner = runningOwnerName(owners->second, running);
        if (!owner.empty())
            return owner + " started while this was running. Nothing was moved.";
    }
    // Given to someone else since it was measured: moving it would take it
    // into this user's Trash, out of its owner's reach.
    struct stat st {};
    // lstat looks at a symbolic link itself, not its target. If it fails, no reason is given here
    // and the check below decides.
    if (lstat(path.c_str(), &st) == 0 && platform::isAnotherUser(st.st_uid))
        return "This belongs to another user (" + platform::userName(st.st_uid) + "), so it was not moved.";
    std::optional<FileIdentity> identity;
    if (auto it = facts.identities.find(path); it != facts.identities.end())
        identity = it->second;
    auto root = facts.roots.find(path);
    // A path without recorded facts still goes through this check, with no identity and "/" as its
    // root.
    return OwnerCheck::verifyBeforeRemoval(path, identity, root == facts.roots.end() ? "/" : root->second);
}

void pruneJunk(DevJunkScanner::Results& junk, std::set<std::string>& selectedJunk,
               std::set<std::string>& selectedNodeModules, const MovedPaths& moved)
{
    auto movedFinding = [&](const JunkFinding& f) { return moved.count(f.path) > 0; };
    std::erase_if(junk.findings, movedFinding);
    std::erase_if(junk.candidates, movedFinding);
    std::erase_if(junk.nodeModules, [&](const NodeModulesFinding& n) { return moved.count(n.path) > 0; });
    // All ticks go, also those of items that did not move; these stay listed and must be ticked
    // again.
    selectedJunk.clear();
    selectedNodeModules.clear();
}

} // namespace corvalinth::model
