// corvalinth-bench tree-memory --nodes N
//
// Builds a synthetic tree of N nodes in memory the way a scan would (one
// arena, long names interned), finalises it and reports the heap growth per
// node, names, folder records and child lists included.

#include "bench/bench_commands.h"

#include "storage/tree/file_tree.h"
#include "storage/tree/name_interner.h"
#include "storage/tree/tree_finalize.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Names with a realistic mix: about 40% short (4..15 bytes), 60% of 16 bytes
// or more, half of the long ones repeating a name used elsewhere (think
// "package.json", "index.d.ts.map"), mean length about 20 bytes.
//
// The pool of names to repeat takes all its memory up front, so the heap
// growth measured below is the tree's alone.
class NameGenerator {
public:
    static constexpr std::size_t kPoolSize = 50'000;

    explicit NameGenerator(unsigned seed) : random_(seed), pool_(kPoolSize)
    {
        for (std::string& slot : pool_)
            slot.reserve(40);
    }

    std::string next(bool folder)
    {
        if (chance(0.4))
            return fresh(pick(4, 15), folder);
        if (used_ > 0 && chance(0.5))
            return pool_[static_cast<std::size_t>(pick(0, static_cast<int>(used_) - 1))];
        std::string name = fresh(pick(16, 38), folder);
        if (used_ < kPoolSize)
            pool_[used_++].assign(name);
        return name;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::string fresh(int length, bool folder)
    {
        static const char* const extensions[] = {".js", ".png", ".txt", ".json", ".o", ".mp4", ".c", ".h", ".py"};
        std::string ext = folder ? "" : extensions[pick(0, 8)];
        int stem = std::max(1, length - static_cast<int>(ext.size()));
        std::string name;
        name.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < stem; ++i)
            name += static_cast<char>('a' + pick(0, 25));
        return name + ext;
    }

    std::mt19937 random_;
    std::vector<std::string> pool_;
    std::size_t used_ = 0;
};

} // namespace

using namespace corvalinth;

int corvalinth::bench::treeMemory(int argc, char** argv)
{
    long long nodes = 1'000'000;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--nodes") == 0 && i + 1 < argc)
            nodes = std::atoll(argv[++i]);
    }
    if (nodes < 1) {
        std::fputs("usage: corvalinth-bench tree-memory --nodes N (N >= 1)\n", stderr);
        return 2;
    }

    NameGenerator names(42);
    std::mt19937 random(7);
    auto childCount = [&] { return std::uniform_int_distribution<int>(1, 24)(random); };
    auto isFolder = [&] { return std::uniform_real_distribution<double>(0, 1)(random) < 0.08; };

    malloc_trim(0);
    const std::size_t before = heapInUse();

    auto tree = FileTree::create();
    {
        NodeArena arena(tree);
        NameInterner interner(tree);
        FileNode* root = arena.makeRoot("/bench");
        long long made = 1;
        std::deque<FileNode*> queue{root};
        std::vector<FileNode> children;
        std::int64_t clock = 1'700'000'000;
        while (!queue.empty() && made < nodes) {
            FileNode* folder = queue.front();
            queue.pop_front();
            children.clear();
            int k = childCount();
            for (int i = 0; i < k && made < nodes; ++i, ++made) {
                // Keep at least one folder waiting, so the tree reaches N nodes.
                bool makeFolder = isFolder() || (queue.empty() && i == k - 1);
                std::string name = names.next(makeFolder);
                NameHandle handle = interner.intern(name, arena);
                if (makeFolder) {
                    children.push_back(arena.folderValue(handle, folder));
                } else {
                    std::int64_t size = 512 * (1 + (clock++ % 4096));
                    children.push_back(NodeArena::fileValue(handle, size, fileKindForName(name), false, folder));
                }
            }
            // As the scanner does: a folder's children placed side by side.
            const ChildList placed = arena.placeChildren(children);
            folder->setChildren(placed);
            for (std::uint32_t i = 0; i < placed.count; ++i)
                if (placed.data[i].isDirectory())
                    queue.push_back(&placed.data[i]);
        }
        nodes = made;
    }
    // The interner belongs to a scan, not to the tree: it is gone by now.

    auto start = std::chrono::steady_clock::now();
    finalizeTree(tree->root());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::size_t after = heapInUse();
    const double perNode = static_cast<double>(after - before) / static_cast<double>(nodes);

    nlohmann::json out = {
        {"nodes", nodes},
        {"bytes_per_node", std::round(perNode * 10) / 10},
        {"finalize_seconds", std::round(seconds * 1000) / 1000},
    };
    std::cout << out.dump() << std::endl;
    return 0;
}
