/*
 * Rebuilds a file tree from records that name their parent by index, holding child lists just for
 * the folders still open. add() checks a record, closes the folders it has left behind and appends
 * a node to the innermost open one. finish() closes the rest and makes the root from the first
 * record. A refused record fails the builder for good, so later calls give nothing.
 */
#include "storage/history/saved_tree_builder.h"

#include <utility>

namespace corvalinth {

namespace {

FileKind kindOr(std::uint8_t raw, FileKind fallback)
{
    auto kind = fileKindFromRawValue(raw);
    return kind ? *kind : fallback;
}

} // namespace

SavedTreeBuilder::SavedTreeBuilder() : tree_(FileTree::create()), arena_(tree_)
{
}

std::vector<FileNode> SavedTreeBuilder::spareList()
{
    if (spare_.empty())
        return {};
    std::vector<FileNode> list = std::move(spare_.back());
    spare_.pop_back();
    return list;
}

void SavedTreeBuilder::closeInnermost()
{
    OpenFolder folder = std::move(open_.back());
    open_.pop_back();
    // The innermost folder goes first, so its value in the parent's list has its children before
    // that list is placed in turn.
    const ChildList placed = arena_.placeChildren(folder.children);
    if (open_.empty())
        rootChildren_ = placed;
    else
        open_.back().children[folder.slot].setChildren(placed); // the record is shared with the copy placed later
    // Clearing keeps the capacity, which the next opened folder takes over through spareList().
    folder.children.clear();
    spare_.push_back(std::move(folder.children));
}

bool SavedTreeBuilder::add(const ScanCache::Node& record)
{
    if (failed_)
        return false;
    const std::int32_t index = count_++;
    if (!ScanCache::recordIsValid(record, index)) {
        failed_ = true;
        return false;
    }
    if (index == 0) {
        top_ = record;
        // The root is made from the saved root path, so its record's name is not needed.
        top_->n.clear();
        top_->n.shrink_to_fit();
        // A root that is a file opens nothing, and a second record is then refused for want of an
        // open parent.
        if (record.d)
            open_.push_back({0, 0, spareList()});
        return true;
    }
    // Every folder opened after the parent is complete: in the saved order
    // nothing below it can follow a record outside it.
    while (!open_.empty() && open_.back().index != record.p)
        closeInnermost();
    // With folders 0, 1 and 4 open, a parent of 1 closes just 4, while a parent of 2 closes all
    // three and fails here.
    if (open_.empty()) {
        failed_ = true;
        return false;
    }
    std::vector<FileNode>& siblings = open_.back().children;
    const NameHandle name = arena_.copyName(record.n);
    if (record.d) {
        FileNode folder = arena_.folderValue(name, nullptr);
        folder.setSize(record.s);
        folder.setStoredFileCount(record.c);
        folder.setDominantKind(kindOr(record.m, FileKind::directory));
        folder.setHoldsMoreThanItOccupies(record.h.value_or(false));
        folder.setArrivals(ScanCache::arrivalsFrom(record.a));
        siblings.push_back(folder);
        // The slot is a position because a pointer into the list would dangle once it grows. This
        // push may also move the open folders, so `siblings` must not be used after it.
        open_.push_back({index, siblings.size() - 1, spareList()});
    } else {
        siblings.push_back(NodeArena::fileValue(name, record.s, kindOr(record.k, FileKind::other),
                                                record.h.value_or(false), nullptr));
    }
    return true;
}

std::shared_ptr<FileTree> SavedTreeBuilder::finish(const ScanCache& saved)
{
    if (failed_ || !top_ || !saved.pathsAreValid())
        return nullptr;
    while (!open_.empty())
        closeInnermost();
    spare_.clear();
    FileNode* root = arena_.makeRoot(saved.rootPath);
    root->setSize(top_->s);
    root->setStoredFileCount(top_->c);
    if (top_->d)
        root->setDominantKind(kindOr(top_->m, FileKind::directory));
    root->setArrivals(ScanCache::arrivalsFrom(top_->a));
    if (rootChildren_.count > 0)
        root->setChildren(rootChildren_);
    // The nodes were copied into their lists after their children were
    // made: point every child at its parent's place.
    linkParents(root);
    return tree_;
}

} // namespace corvalinth
