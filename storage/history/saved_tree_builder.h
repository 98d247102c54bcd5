#pragma once

#include "storage/history/scan_cache.h"
#include "storage/tree/file_tree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvalinth {

// Builds the tree of a saved scan from its node records as they are read,
// in the order the save writes them: root first, each folder followed by
// everything below it. Only the folders on the way from the root to the
// latest record are open, each with the children it has so far; a folder's
// children go into the tree's storage, side by side, as soon as a record
// names a parent above it. So the memory besides the tree itself is a few
// lists the size of one folder's children, whatever the count of records.
class SavedTreeBuilder {
public:
    SavedTreeBuilder();

    // Takes the next record; false when it cannot be the next one of a valid
    // saved tree (a name or size no entry has, a parent that is not a folder
    // on the way to the record before it).
    bool add(const ScanCache::Node& record);

    // The finished tree whose root is `saved`'s root path, or none when no
    // record came or the saved fields besides the nodes are not valid.
    std::shared_ptr<FileTree> finish(const ScanCache& saved);

private:
    struct OpenFolder {
        std::int32_t index;               // the folder's record
        std::size_t slot;                 // its place among its parent's children
        std::vector<FileNode> children;   // node values, parents fixed at the end
    };

    void closeInnermost();
    std::vector<FileNode> spareList();

    std::shared_ptr<FileTree> tree_;
    NodeArena arena_;
    std::vector<OpenFolder> open_;
    std::vector<std::vector<FileNode>> spare_;
    std::int32_t count_ = 0;
    std::optional<ScanCache::Node> top_;
    ChildList rootChildren_;
    bool failed_ = false;
};

} // namespace corvalinth
