#pragma once

#include "storage/tree/file_tree.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvalinth::testing {

// Builds an in-memory tree for tests without touching the disk:
//   TreeBuilder b("/root");
//   b.file("a/b.mp4", 3'000'000);
//   auto tree = b.finish();   // children stored in insertion order, then finalised
class TreeBuilder {
public:
    explicit TreeBuilder(const std::string& rootPath);

    // Creates the folder (and missing parents) at a path relative to the root.
    FileNode* folder(const std::string& relativePath);
    // Creates a file; missing parent folders are created too.
    FileNode* file(const std::string& relativePath, std::int64_t size, bool holdsMore = false);

    FileNode* root() const { return root_; }
    std::shared_ptr<FileTree> tree() const { return tree_; }
    // Stores every folder's children in insertion order; finalises unless told not to.
    // The tree's nodes are copies placed side by side: the pointers file()
    // and folder() returned are not the tree's own nodes afterwards (they
    // still read the same name, size and record); find the tree's nodes
    // through root().
    std::shared_ptr<FileTree> finish(bool finalize = true);

private:
    FileNode* ensureFolder(const std::string& relativePath);

    std::shared_ptr<FileTree> tree_;
    NodeArena arena_;
    FileNode* root_;
    std::map<std::string, FileNode*> folders_;
    std::map<FileNode*, std::vector<FileNode*>> children_;
};

} // namespace corvalinth::testing
