#pragma once

#include "storage/tree/file_tree.h"

#include <cstdint>

namespace corvalinth {

// Folder file counts are added in 64 bits and clamped to 32.
std::int32_t clampFileCount(std::int64_t count);

// Completes a freshly read tree in one bottom-up pass: folder sizes and
// clamped file counts, arrivals summed over each subtree, children sorted
// by size (stable; the nodes themselves move, so `moved` hears of each node
// that did, for whoever kept its address) with folders marked as gone left
// out, and each folder's dominant kind. Iterative; takes no lock, so
// nothing else may change the tree meanwhile.
void finalizeTree(FileNode* root, FileNode::MoveListener moved = nullptr, void* context = nullptr);
// The same on up to `threads` threads: separate subtrees are finalised at
// once, then the folders above them. `moved` may then be called from
// several threads at once (never twice for one node).
void finalizeTree(FileNode* root, FileNode::MoveListener moved, void* context, int threads);

} // namespace corvalinth
