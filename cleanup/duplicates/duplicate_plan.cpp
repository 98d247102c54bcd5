// The removal plan: which selected copies may move, re-checked on disk, and
// which verified copy of each content stays in their place.
#include "cleanup/duplicates/duplicate_finder.h"

#include <algorithm>

namespace corvalinth {

namespace {

constexpr const char* kKeptLastCopy = "kept — no other copy of this content is still on disk";
constexpr const char* kNoVerifiedCopy = "skipped — no verified copy of this content remains";
constexpr const char* kNeverVerified = "was never verified";
constexpr const char* kGone = "gone, or no longer a regular file";
constexpr const char* kChanged = "changed since it was compared";

bool verifies(const DuplicateFile& file)
{
    if (!file.stamp)
        return false;
    const std::optional<FileStamp> now = FileStamp::read(file.path);
    return now && *now == *file.stamp;
}

// A copy that may stay in place: verified unchanged, and not in a trash
// folder, where it could be emptied away at any moment.
bool canStay(const DuplicateFile& file)
{
    return verifies(file) && !DuplicateFinder::isInsideTrash(file.path);
}

// Two entries that name one file: the same path listed twice, a path spelled
// through a linked folder, or a hard link. Moving one of them is no copy
// kept, so such an entry can never stand in for the other.
bool sameFile(const DuplicateFile& a, const DuplicateFile& b)
{
    if (a.path == b.path)
        return true;
    return a.stamp && b.stamp && a.stamp->device == b.stamp->device && a.stamp->inode == b.stamp->inode;
}

} // namespace

DuplicateRemovalPlan DuplicateFinder::planRemoval(const std::vector<DuplicateGroup>& groups,
                                                  const std::set<std::string>& selection)
{
    DuplicateRemovalPlan plan;
    for (const DuplicateGroup& group : groups) {
        std::vector<const DuplicateFile*> selected;
        for (const DuplicateFile& f : group.files)
            if (selection.count(f.path))
                selected.push_back(&f);
        if (selected.empty())
            continue;

        auto isSelectedFile = [&](const DuplicateFile& f) {
            return std::any_of(selected.begin(), selected.end(),
                               [&](const DuplicateFile* s) { return sameFile(*s, f); });
        };
        const DuplicateFile* stays = nullptr;
        for (const DuplicateFile& f : group.files) {
            if (!selection.count(f.path) && !isSelectedFile(f) && canStay(f)) {
                stays = &f;
                break;
            }
        }
        if (!stays) {
            for (const DuplicateFile* f : selected)
                if (f->isKeeper && canStay(*f)) {
                    stays = f;
                    break;
                }
            if (!stays)
                for (const DuplicateFile* f : selected)
                    if (canStay(*f)) {
                        stays = f;
                        break;
                    }
            if (stays) {
                std::erase(selected, stays);
                plan.skipped.emplace_back(stays->path, kKeptLastCopy);
            }
        }
        if (!stays) {
            for (const DuplicateFile* f : selected)
                plan.skipped.emplace_back(f->path, kNoVerifiedCopy);
            continue;
        }

        for (const DuplicateFile* f : selected) {
            if (plan.bytes.count(f->path))
                continue; // listed twice; planned once
            if (sameFile(*f, *stays)) {
                plan.skipped.emplace_back(f->path, kKeptLastCopy);
                continue;
            }
            if (!f->stamp) {
                plan.skipped.emplace_back(f->path, kNeverVerified);
                continue;
            }
            FileStamp::Extra extra;
            const std::optional<FileStamp> now = FileStamp::read(f->path, &extra);
            if (!now) {
                plan.skipped.emplace_back(f->path, kGone);
                continue;
            }
            if (*now != *f->stamp) {
                plan.skipped.emplace_back(f->path, kChanged);
                continue;
            }
            plan.paths.push_back(f->path);
            // What the move frees is judged by the names the data has now,
            // not by those it had when it was compared. A copy whose data
            // keeps another name frees nothing, even should that name be
            // moved too: never more than the move frees is counted.
            DuplicateFile asNow = *f;
            asNow.links = std::max<std::uint32_t>(extra.links, 1);
            plan.bytes[f->path] = freedByMoving(asNow);
            plan.stamps[f->path] = *f->stamp;
            plan.keptAgainst[f->path] = DuplicateRemovalPlan::Kept{stays->path, *stays->stamp};
        }
    }
    return plan;
}

} // namespace corvalinth
