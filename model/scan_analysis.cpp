/*
 * Walks a finished tree twice with an explicit stack, once for folders on other file systems and
 * once for folders with any other problem, then compares it with the previous snapshot of the same
 * root. The walks split on the problem's kind, so no folder is in both lists. The comparison runs
 * last because it needs the second list.
 */
#include "model/scan_analysis.h"

#include "storage/history/snapshot.h"

#include <algorithm>

namespace corvalinth::model {
namespace {

// Pushes a folder's subfolders so the last child is handled first.
void pushFolders(const FileNode* node, std::vector<const FileNode*>& stack)
{
    for (const FileNode* child : node->children())
        if (child->isDirectory())
            stack.push_back(child);
}

} // namespace

std::unordered_set<std::string> problemFolderPaths(const FileNode& root, std::size_t limit)
{
    std::unordered_set<std::string> paths;
    std::vector<const FileNode*> stack{&root};
    while (!stack.empty()) {
        // With a limit of 512 the walk goes on at 512 paths and ends at 513, so a full list
        // differs from a cut one.
        if (paths.size() > limit)
            return paths;
        const FileNode* node = stack.back();
        stack.pop_back();
        if (auto problem = node->problem(); problem && problem->kind != ScanProblem::Kind::otherVolume)
            paths.insert(node->path());
        pushFolders(node, stack);
    }
    return paths;
}

std::vector<std::string> otherVolumePaths(const FileNode& root, std::size_t limit)
{
    std::vector<std::string> paths;
    std::vector<const FileNode*> stack{&root};
    while (!stack.empty() && paths.size() < limit) {
        const FileNode* node = stack.back();
        stack.pop_back();
        if (auto problem = node->problem(); problem && problem->kind == ScanProblem::Kind::otherVolume)
            paths.push_back(node->path());
        pushFolders(node, stack);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

ScanAnalysis ScanAnalysis::of(const FileNode& root, bool isComplete)
{
    ScanAnalysis a;
    a.otherVolumePaths = corvalinth::model::otherVolumePaths(root, kOtherVolumeLimit);
    a.unreadablePaths = problemFolderPaths(root, kUnreadableLimit);
    // Growth compares folder sizes, so a partial scan returns with only the two path lists filled.
    if (!isComplete)
        return a;
    const auto previous = Snapshot::previous(root.path());
    if (!previous)
        return a;
    if (previous->isComparable(a.unreadablePaths)) {
        a.growth = GrowthEntry::compute(root, *previous, kGrowthLimit);
        a.growthSince = previous->takenAt;
    } else {
        // growthSince stays unset here, so the empty growth list can be told from a comparison
        // that found nothing.
        a.coverageChanged = true;
    }
    return a;
}

} // namespace corvalinth::model
