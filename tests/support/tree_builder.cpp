/*
 * Collects nodes first and attaches them later. file() and folder() create nodes in the arena and
 * note them under their parent in children_; finish() turns those notes into child lists, then
 * finalises the tree or only links parents.
 */
#include "tests/support/tree_builder.h"

#include "storage/tree/tree_finalize.h"

namespace corvalinth::testing {

TreeBuilder::TreeBuilder(const std::string& rootPath)
    : tree_(FileTree::create()), arena_(tree_), root_(arena_.makeRoot(rootPath))
{
    folders_[""] = root_;
}

// Recurses towards the root: "a/b/c" asks for "a/b", which asks for "a", whose parent is root_.
// Known paths come from folders_, so a folder is created once however many files name it.
FileNode* TreeBuilder::ensureFolder(const std::string& rel)
{
    if (auto it = folders_.find(rel); it != folders_.end())
        return it->second;
    auto slash = rel.rfind('/');
    FileNode* parent = slash == std::string::npos ? root_ : ensureFolder(rel.substr(0, slash));
    std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
    FileNode* node = arena_.makeFolder(arena_.copyName(name), parent);
    children_[parent].push_back(node);
    folders_[rel] = node;
    return node;
}

FileNode* TreeBuilder::folder(const std::string& rel)
{
    return ensureFolder(rel);
}

FileNode* TreeBuilder::file(const std::string& rel, std::int64_t size, bool holdsMore)
{
    auto slash = rel.rfind('/');
    FileNode* parent = slash == std::string::npos ? root_ : ensureFolder(rel.substr(0, slash));
    std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
    FileNode* node = arena_.makeFile(arena_.copyName(name), size, fileKindForName(name), holdsMore, parent);
    children_[parent].push_back(node);
    return node;
}

std::shared_ptr<FileTree> TreeBuilder::finish(bool finalize)
{
    for (auto& [parent, kids] : children_)
        parent->setChildren(arena_.makeChildList(kids));
    if (finalize)
        finalizeTree(root_);
    else
        linkParents(root_);
    return tree_;
}

} // namespace corvalinth::testing
