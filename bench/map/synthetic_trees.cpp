/*
 * Builds file trees in memory for the benchmarks, without touching a disk. Each builder creates
 * the tree, makes its nodes through an arena, hands every filled folder its child list and calls
 * finalizeTree last, once the whole shape is there. The random generators have fixed seeds, so the
 * same argument gives the same sizes on every run.
 */
#include "bench/map/synthetic_trees.h"

#include "storage/tree/tree_finalize.h"

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace corvalinth::bench {

std::shared_ptr<FileTree> wideFolder(std::int64_t children)
{
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot("/bench/wide");
    std::mt19937_64 random(1);
    std::vector<FileNode*> kids;
    kids.reserve(static_cast<std::size_t>(children));
    for (std::int64_t i = 0; i < children; ++i) {
        // Size falls as one over the position: file 0 gets 50 GB, file 1 gets 25 GB, file 999 gets
        // 50 MB. Up to 4095 random bytes are added so that the sizes in the tail differ.
        const auto size = static_cast<std::int64_t>(50'000'000'000.0 / static_cast<double>(i + 1))
                          + static_cast<std::int64_t>(random() % 4096);
        kids.push_back(
            arena.makeFile(arena.copyName("file-" + std::to_string(i) + ".dat"), size, FileKind::other, false, root));
    }
    root->setChildren(arena.makeChildList(kids));
    finalizeTree(root);
    return tree;
}

std::shared_ptr<FileTree> bushyTree(std::int64_t nodes)
{
    static const char* const exts[] = {"jpg", "mp4", "pdf", "txt", "zip", "cpp", "o", "mp3", "iso", "dat", "png", "md"};
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot("/bench/bushy");
    std::mt19937_64 random(2);
    std::deque<FileNode*> queue{root};
    std::vector<std::vector<FileNode*>> lists;
    std::vector<FileNode*> folders;
    // The root counts as the first node, so `nodes` is the total including it.
    std::int64_t made = 1;
    std::int64_t serial = 0;
    // With nodes = 100 the root brings the count to 29, the next two folders to 57 and 85, and the
    // fourth gets only 15 files. Folders still queued then stay empty.
    while (!queue.empty() && made < nodes) {
        FileNode* folder = queue.front();
        queue.pop_front();
        std::vector<FileNode*> kids;
        for (int i = 0; i < 24 && made < nodes; ++i, ++made, ++serial) {
            // Files and folders share one serial, so no number comes twice in the tree. The 12 has
            // to match the length of exts.
            const std::string name = "file-" + std::to_string(serial) + "." + exts[serial % 12];
            kids.push_back(arena.makeFile(arena.copyName(name), static_cast<std::int64_t>(random() % 4'000'000),
                                          fileKindForName(name), false, folder));
        }
        for (int i = 0; i < 4 && made < nodes; ++i, ++made, ++serial) {
            FileNode* sub = arena.makeFolder(arena.copyName("folder " + std::to_string(serial)), folder);
            kids.push_back(sub);
            queue.push_back(sub);
        }
        folders.push_back(folder);
        lists.push_back(std::move(kids));
    }
    // folders and lists run in step: entry i of one belongs to entry i of the other.
    for (std::size_t i = 0; i < folders.size(); ++i)
        folders[i]->setChildren(arena.makeChildList(lists[i]));
    finalizeTree(root);
    return tree;
}

std::shared_ptr<FileTree> treeForTiles(int tiles)
{
    static const char* const exts[] = {"mp4", "jpg", "mp3", "zip", "pdf", "cpp", "o", "iso", "dat"};
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot("/bench/tiles");
    std::mt19937_64 random(3);
    std::vector<FileNode*> kids;
    // A few folders that become containers at depth 2, and many files of
    // similar size so that the count of tiles is close to `tiles` at depth 1.
    for (int f = 0; f < 6; ++f) {
        FileNode* folder = arena.makeFolder(arena.copyName("folder " + std::to_string(f)), root);
        std::vector<FileNode*> inner;
        for (int i = 0; i < 40; ++i) {
            const std::string name = "inner-" + std::to_string(i) + "." + exts[i % 9];
            // Each inner file has 2,000,000 to 2,999,999 bytes, so a folder of 40 holds 80 to 120
            // MB and far outweighs a single loose file.
            inner.push_back(arena.makeFile(arena.copyName(name),
                                           2'000'000 + static_cast<std::int64_t>(random() % 1'000'000),
                                           fileKindForName(name), false, folder));
        }
        folder->setChildren(arena.makeChildList(inner));
        kids.push_back(folder);
    }
    for (int i = 0; i < tiles; ++i) {
        const std::string name = "file-" + std::to_string(i) + "." + exts[i % 9];
        // Sizes stay between 1,000,000 and 1,399,999 bytes, so no loose file is more than 1.4
        // times another. With tiles = 60 the root has 66 children.
        kids.push_back(arena.makeFile(arena.copyName(name), 1'000'000 + static_cast<std::int64_t>(random() % 400'000),
                                      fileKindForName(name), false, root));
    }
    root->setChildren(arena.makeChildList(kids));
    finalizeTree(root);
    return tree;
}

} // namespace corvalinth::bench
