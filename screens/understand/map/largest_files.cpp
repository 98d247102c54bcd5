/*
 * Ranks the files of a folder tree by size. One walk gathers candidates into a bounded buffer, and
 * both the search hits and the map's list rows are built from its result. The returned pointers
 * are the tree's own nodes, so the tree must outlive them.
 */
#include "screens/understand/map/largest_files.h"

#include "storage/tree/file_tree.h"

#include <algorithm>

namespace corvalinth::screens::understand::map {

namespace {

void sortBiggestFirst(std::vector<const FileNode*>& files)
{
    // Stability keeps equal sizes in the order they were met, even across repeated trims, since
    // kept entries stay ahead of later arrivals.
    std::stable_sort(files.begin(), files.end(),
                     [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); });
}

} // namespace

std::vector<const FileNode*> biggestFilesBelow(const FileNode& folder, std::size_t limit, const MapFilterSet& lenses)
{
    std::vector<const FileNode*> buffer;
    if (limit == 0)
        return buffer;
    buffer.reserve(std::min<std::size_t>(2 * limit + 1, 4096));
    std::int64_t threshold = 0;
    std::vector<const FileNode*> stack{&folder};
    while (!stack.empty()) {
        const FileNode* current = stack.back();
        stack.pop_back();
        for (const FileNode* child : current->children()) {
            if (child->isDirectory()) {
                stack.push_back(child);
                continue;
            }
            // After a trim the threshold is the smallest kept size. A later file of equal size
            // would rank behind it, so it can be skipped too.
            if (buffer.size() >= limit && child->size() <= threshold)
                continue;
            if (!lenses.empty() && !matchesAny(*child, lenses))
                continue;
            buffer.push_back(child);
            // With limit 200 the trim runs at 401 candidates and keeps 200, so the next sort comes
            // only after 201 more additions.
            if (buffer.size() > 2 * limit) {
                sortBiggestFirst(buffer);
                buffer.resize(limit);
                threshold = buffer.empty() ? 0 : buffer.back()->size();
            }
        }
    }
    sortBiggestFirst(buffer);
    if (buffer.size() > limit)
        buffer.resize(limit);
    return buffer;
}

std::vector<SearchHit> largestFiles(const FileNode& root, std::size_t limit)
{
    std::vector<SearchHit> hits;
    for (const FileNode* file : biggestFilesBelow(root, limit)) {
        SearchHit hit;
        hit.path = file->path();
        hit.name = std::string(file->name());
        hit.size = file->size();
        hit.isDirectory = false;
        hit.kind = file->kind();
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::vector<const FileNode*> mapListRows(const FileNode* folder, const MapFilterSet& lenses)
{
    if (!folder)
        return {};
    return biggestFilesBelow(*folder, kListRowLimit, lenses);
}

} // namespace corvalinth::screens::understand::map
