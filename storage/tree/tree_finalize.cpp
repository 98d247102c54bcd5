#include "storage/tree/tree_finalize.h"

#include "storage/tree/file_tree.h"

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
        auto [node, visited] = stack.back();
        stack.pop_back();
        if (visited) {
            order.push_back(node);
            continue;
        }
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

void finalizeTree(FileNode* root, FileNode::MoveListener moved, void* context)
{
    if (!root || !root->isDirectory())
        return;
    for (FileNode* folder : foldersInPostOrder(root)) {
        std::array<std::int64_t, kFileKindCount> bytesByKind{};
        std::int64_t size = 0;
        std::int64_t count = 0;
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
        folder->setStoredFileCount(clampFileCount(count));
        folder->setArrivals(arrivals);
        folder->sortChildrenBySize(moved, context);

        // The first kind to reach the largest total wins ties; folders
        // themselves (raw value 0) never win.
        std::int64_t best = 0;
        FileKind dominant = FileKind::directory;
        for (int raw = 1; raw < kFileKindCount; ++raw) {
            if (bytesByKind[raw] > best) {
                best = bytesByKind[raw];
                dominant = static_cast<FileKind>(raw);
            }
        }
        folder->setDominantKind(dominant);
    }
}

} // namespace corvalinth
