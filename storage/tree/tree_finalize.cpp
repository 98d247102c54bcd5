/*
 * Fills in the totals, child order and dominant kind of every folder, working from the deepest
 * folders up because each one reads its children's finished results. With one thread the whole
 * tree is a single post-order list. With more, the top levels are set aside, the subtrees below
 * them are handed out through a shared counter, and the top levels follow once all threads have
 * joined.
 */
#include "storage/tree/tree_finalize.h"

#include "storage/tree/file_tree.h"
#include "platform/worker_thread.h"

#include <atomic>
#include <pthread.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace corvalinth {

std::int32_t clampFileCount(std::int64_t count)
{
    if (count > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (count < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(count);
}

namespace {
std::vector<FileNode*> foldersInPostOrder(FileNode* root)
{
    std::vector<FileNode*> order;
    order.reserve(4096);
    std::vector<std::pair<FileNode*, bool>> stack{{root, false}};
    while (!stack.empty()) {
        // This copies the entry, so it stays usable after pop_back().
        auto [node, visited] = stack.back();
        stack.pop_back();
        if (visited) {
            order.push_back(node);
            continue;
        }
        // The folder goes back under its children and so comes out after them. For a root holding
        // only the empty folders A and B, the order is B, A, root.
        stack.push_back({node, true});
        // Children made on their own and copied into place still name the
        // node they were made with as their parent: point them here.
        for (FileNode* child : node->children()) {
            child->setParentNode(node);
            if (child->isDirectory())
                stack.push_back({child, false});
        }
    }
    return order;
}
} // namespace

namespace {
void finalizeFolder(FileNode* folder, FileNode::MoveListener moved, void* context)
{
    std::array<std::int64_t, kFileKindCount> bytesByKind{};
    std::int64_t size = 0;
    std::int64_t count = 0;
    // Starts from the folder's own arrivals and stores the sum back, so finalising a folder twice
    // would add its children's arrivals twice.
    Arrivals arrivals = folder->arrivals();
    for (FileNode* child : folder->children()) {
        size += child->size();
        count += child->storedFileCount();
        FileKind category;
        if (child->isDirectory()) {
            arrivals += child->arrivals();
            category = child->dominantKind();
        } else {
            category = child->kind();
        }
        bytesByKind[static_cast<std::size_t>(category)] += child->size();
    }
    folder->setSize(size);
    // The sum needs 64 bits even though each child's count fits in 32: two children at 2147483647
    // add up to 4294967294, stored as 2147483647.
    folder->setStoredFileCount(clampFileCount(count));
    folder->setArrivals(arrivals);
    // Sorting moves the child nodes, so pointers to them collected earlier go stale. That is why
    // children must be finalised before their parent.
    folder->sortChildrenBySize(moved, context);

    // The first kind to reach the largest total wins ties; folders
    // themselves (raw value 0) never win.
    std::int64_t best = 0;
    // Stays in place when no child of another kind has any bytes, as in an empty folder.
    FileKind dominant = FileKind::directory;
    for (int raw = 1; raw < kFileKindCount; ++raw) {
        if (bytesByKind[raw] > best) {
            best = bytesByKind[raw];
            dominant = static_cast<FileKind>(raw);
        }
    }
    folder->setDominantKind(dominant);
}

void finalizeSubtree(FileNode* top, FileNode::MoveListener moved, void* context)
{
    for (FileNode* folder : foldersInPostOrder(top))
        finalizeFolder(folder, moved, context);
}
} // namespace

void finalizeTree(FileNode* root, FileNode::MoveListener moved, void* context)
{
    finalizeTree(root, moved, context, 1);
}

void finalizeTree(FileNode* root, FileNode::MoveListener moved, void* context, int threads)
{
    if (!root || !root->isDirectory())
        return;
    if (threads <= 1) {
        finalizeSubtree(root, moved, context);
        return;
    }
    // The upper folders, breadth first, until enough subtrees wait below
    // them to share among the threads; each subtree is finalised whole by
    // one thread, then the upper folders, children before parents.
    std::vector<FileNode*> upper;
    std::vector<FileNode*> frontier{root};
    // Several subtrees per thread even out their sizes: a thread that finishes early takes
    // another. With 4 threads the descent stops at 16 or more.
    const std::size_t enough = 4 * static_cast<std::size_t>(threads);
    while (!frontier.empty() && frontier.size() < enough && upper.size() < 4096) {
        std::vector<FileNode*> next;
        for (FileNode* folder : frontier) {
            upper.push_back(folder);
            for (FileNode* child : folder->children()) {
                // foldersInPostOrder() sets parents only below the subtree tops, so the links from
                // the upper levels are set here.
                child->setParentNode(folder);
                if (child->isDirectory())
                    next.push_back(child);
            }
        }
        frontier = std::move(next);
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < frontier.size();)
            finalizeSubtree(frontier[i], moved, context);
    };
    std::vector<pthread_t> helpers;
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < frontier.size(); ++t) {
        pthread_t thread;
        // A helper that fails to start costs only speed, since the calling thread runs the same
        // loop until no subtree is left.
        if (platform::startWorkerThread(work, &thread))
            helpers.push_back(thread);
    }
    work();
    // The upper folders need the finished subtree totals, and the helpers use this function's
    // local variables, so all must end first.
    for (pthread_t thread : helpers)
        pthread_join(thread, nullptr);
    // Parents were added before their children, so walking backwards finalises children first.
    for (auto it = upper.rbegin(); it != upper.rend(); ++it)
        finalizeFolder(*it, moved, context);
}

} // namespace corvalinth
