#pragma once

#include "storage/tree/file_tree.h"

#include <cstdint>
#include <memory>

namespace corvalinth::bench {

// One folder holding `children` files whose sizes fall off like real
// folders' (a few large, a long tail of small ones), sorted biggest first.
std::shared_ptr<FileTree> wideFolder(std::int64_t children);

// A tree of `nodes` nodes: folders of 24 files and 4 subfolders, breadth
// first, sizes up to 4 MB, finished as a scan finishes it.
std::shared_ptr<FileTree> bushyTree(std::int64_t nodes);

// A folder whose children lay out to about `tiles` tiles at depth 1 on a
// 1200 x 800 canvas (plus nested folders so containers and wells are drawn).
std::shared_ptr<FileTree> treeForTiles(int tiles);

} // namespace corvalinth::bench
