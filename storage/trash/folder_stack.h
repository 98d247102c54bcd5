#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvalinth {

// One folder of an iterative walk: its name in the folder above, the
// subfolders still to visit and a handle of it (-1 while it has none).
struct FolderFrame {
    int fd = -1;
    std::string name;
    std::vector<std::string> subfolders;
    std::size_t next = 0;
    std::uint64_t device = 0; // what it was when entered, to check a handle opened again
    std::uint64_t inode = 0;

    bool done() const { return next == subfolders.size(); }
};

// The folders of a walk from its item down to the folder being read, with
// open descriptors bounded at any depth: the first kKeptLevels folders keep
// their handle while they are on the stack, deeper ones hold one only while
// they are the deepest. When the walk comes back up to a folder that gave
// its handle away, it is opened again through ".." of the folder just left,
// or else one name at a time from the deepest folder that kept one; either
// way it must still be the folder entered (same device and inode).
class FolderStack {
public:
    static constexpr std::size_t kKeptLevels = 256;

    // `holderFd`: the folder that holds the walk's item (not owned).
    explicit FolderStack(int holderFd) : holderFd_(holderFd) {}
    ~FolderStack();
    FolderStack(const FolderStack&) = delete;
    FolderStack& operator=(const FolderStack&) = delete;

    bool empty() const { return frames_.empty(); }
    std::size_t depth() const { return frames_.size(); }
    FolderFrame& top() { return frames_.back(); }

    // Takes over a folder just opened (its descriptor is owned from now on;
    // its device and inode are read here). Past kKeptLevels the folder above
    // gives up its handle. False, with the descriptor closed, when it cannot
    // be examined.
    bool push(FolderFrame frame);
    // Closes the deepest folder and makes sure the one above, now the
    // deepest, holds a handle again. False when that folder can no longer
    // be reached as it was (moved or replaced during the walk).
    bool pop();
    // The handle of the folder holding the deepest one (the walk's holder
    // for the item itself).
    int holderOfTop() const { return frames_.size() < 2 ? holderFd_ : frames_[frames_.size() - 2].fd; }
    // The path of the deepest folder, from the path of the walk's item.
    std::string pathOfTop(const std::string& itemPath) const;
    // The path of `name` inside the deepest folder.
    std::string pathInTop(const std::string& itemPath, const std::string& name) const;

private:
    int reopenByNames() const;

    int holderFd_;
    std::vector<FolderFrame> frames_;
};

} // namespace corvalinth
