// Small in-memory trees for the storage map's tests and benchmarks.
#pragma once

#include "storage/tree/file_tree.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace corvalinth::testing {

// A tree whose root folder holds one file per size, named "c0", "c1", ...
// in the given order (not sorted, not finalised: the root's size is the sum).
struct FlatFolder {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;
    std::vector<FileNode*> children;
};

inline FlatFolder flatFolder(const std::vector<std::int64_t>& sizes, const std::string& rootPath = "/flat")
{
    FlatFolder f;
    f.tree = FileTree::create();
    NodeArena arena(f.tree);
    f.root = arena.makeRoot(rootPath);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        f.children.push_back(
            arena.makeFile(arena.copyName("c" + std::to_string(i)), sizes[i], FileKind::other, false, f.root));
        total += sizes[i];
    }
    f.root->setChildren(arena.makeChildList(f.children));
    f.root->setSize(total);
    return f;
}

// A random tree: folders hold 0..maxChildren children, a third of them
// folders (while depth allows), sizes drawn so that ties, zeros and huge
// spreads all happen. Children sorted biggest first and sizes summed, as a
// finished scan leaves them. Folders stop getting children once the tree
// holds about `nodeBudget` nodes.
inline std::shared_ptr<FileTree> randomTree(std::mt19937_64& random, int maxChildren, int maxDepth,
                                            int nodeBudget = 20000)
{
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot("/random");
    auto sizeOf = [&]() -> std::int64_t {
        switch (random() % 5) {
        case 0: return 0;
        case 1: return static_cast<std::int64_t>(1 + random() % 4) * 4096; // many ties
        case 2: return static_cast<std::int64_t>(random() % 1000);
        case 3: return static_cast<std::int64_t>(random() % 100'000'000);
        default: return static_cast<std::int64_t>(random() % 50'000'000'000LL);
        }
    };
    struct Pending {
        FileNode* folder;
        int depth;
    };
    std::vector<Pending> pending{{root, 0}};
    std::vector<FileNode*> order; // folders in creation order, parents first
    int serial = 0;
    while (!pending.empty()) {
        auto [folder, depth] = pending.back();
        pending.pop_back();
        order.push_back(folder);
        const int count = serial >= nodeBudget ? 0 : static_cast<int>(random() % (maxChildren + 1));
        std::vector<FileNode*> kids;
        for (int i = 0; i < count; ++i) {
            const std::string name = "n" + std::to_string(serial++);
            if (depth < maxDepth && random() % 3 == 0) {
                FileNode* sub = arena.makeFolder(arena.copyName(name), folder);
                kids.push_back(sub);
                pending.push_back({sub, depth + 1});
            } else {
                kids.push_back(arena.makeFile(arena.copyName(name), sizeOf(), static_cast<FileKind>(1 + random() % 9),
                                              false, folder));
            }
        }
        folder->setChildren(arena.makeChildList(kids));
    }
    // Sizes bottom-up, then sort every folder's children. The lists hold
    // copies of the nodes made above, so the folders are collected again
    // from the root.
    linkParents(root);
    order.assign(1, root);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (FileNode* c : order[i]->children())
            if (c->isDirectory())
                order.push_back(c);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        std::int64_t total = 0;
        for (FileNode* c : (*it)->children())
            total += c->size();
        (*it)->setSize(total);
        (*it)->sortChildrenBySize();
    }
    return tree;
}

} // namespace corvalinth::testing
