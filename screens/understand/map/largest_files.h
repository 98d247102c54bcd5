#pragma once

#include "storage/tree/map_filter.h"
#include "storage/search/search_hit.h"

#include <cstddef>
#include <vector>

namespace corvalinth {
class FileNode;
}

namespace corvalinth::screens::understand::map {

// The biggest `limit` files anywhere below `folder` (folders are walked,
// never listed), biggest first; among equal sizes the file the walk met
// first ranks first. The walk takes the folder pushed last first and goes
// through each folder's children in their stored order. Only files that
// `lenses` let through count (all of them when no lens is on). Memory stays
// proportional to the limit: the candidates are trimmed back to `limit`
// whenever they pass twice that. Reads the tree only; any thread.
std::vector<const FileNode*> biggestFilesBelow(const FileNode& folder, std::size_t limit,
                                               const MapFilterSet& lenses = {});

// The largest files of a scan as search hits (path, name, size, kind; never a folder).
std::vector<SearchHit> largestFiles(const FileNode& root, std::size_t limit);

// The ranked files of the storage map's list mode: the 200 biggest below
// the folder that pass the map's lenses.
inline constexpr std::size_t kListRowLimit = 200;
std::vector<const FileNode*> mapListRows(const FileNode* folder, const MapFilterSet& lenses);

} // namespace corvalinth::screens::understand::map
