#pragma once

#include "storage/history/arrivals.h"
#include "storage/tree/file_kind.h"
#include "storage/scan/scan_problem.h"

#include <cstddef>
#include <compare>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalinth {

class FileTree;
class FileNode;
struct Folder;

// A name as the tree stores it: a 16-bit length followed by the raw bytes
// (names are byte strings on Linux and are never re-encoded here).
using NameHandle = const std::uint8_t*;

// A folder's children as stored in the tree: the child nodes themselves,
// side by side in the tree's own storage.
struct ChildList {
    FileNode* data = nullptr;
    std::uint32_t count = 0;
};

// The children of a folder, seen as a sequence of node addresses (so
// `for (FileNode* child : folder->children())` reads as before).
class ChildRange {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = FileNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = FileNode* const*;
        using reference = FileNode*;

        iterator() = default;
        explicit iterator(FileNode* at) : at_(at) {}
        FileNode* operator*() const { return at_; }
        FileNode* operator[](difference_type n) const { return *(*this + n); }
        iterator& operator++();
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        iterator& operator--();
        iterator operator--(int)
        {
            iterator old = *this;
            --*this;
            return old;
        }
        iterator& operator+=(difference_type n);
        iterator& operator-=(difference_type n) { return *this += -n; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b);
        friend bool operator==(const iterator&, const iterator&) = default;
        friend auto operator<=>(const iterator&, const iterator&) = default;

    private:
        FileNode* at_ = nullptr;
    };
    using reverse_iterator = std::reverse_iterator<iterator>;

    ChildRange() = default;
    ChildRange(FileNode* data, std::size_t count) : data_(data), count_(count) {}

    iterator begin() const { return iterator(data_); }
    iterator end() const;
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    FileNode* operator[](std::size_t i) const;
    FileNode* front() const { return (*this)[0]; }
    FileNode* back() const { return (*this)[count_ - 1]; }

private:
    FileNode* data_ = nullptr;
    std::size_t count_ = 0;
};

// One file or folder of a measured tree. Nodes live in their FileTree's
// storage and are identified by address for the life of the tree; whoever
// holds the tree (a shared_ptr<FileTree>) keeps every node alive.
//
// The node is kept to 24 bytes because a whole-volume scan holds millions of
// them: the name is a pointer into shared name storage, the parent pointer
// carries the kind, the two flags and a coarse modification time in its
// unused top 16 bits, and only folders carry the larger folder record (the
// folder's name pointer leads to the record, which holds the name). A
// folder's children lie side by side, so no list of pointers is kept.
//
// Nodes keep their address once the tree is finalised. Until then,
// finalising moves children into size order (see finalizeTree()).
class FileNode {
public:
    std::string_view name() const;
    NameHandle nameHandle() const;

    std::int64_t size() const { return size_; }
    void setSize(std::int64_t size) { size_ = size; }

    FileNode* parent() const { return reinterpret_cast<FileNode*>(parentAndBits_ & kPointerMask); }
    FileKind kind() const { return static_cast<FileKind>((parentAndBits_ >> kKindShift) & 0xF); }
    bool isDirectory() const { return parentAndBits_ & kDirectoryBit; }
    bool holdsMoreThanItOccupies() const { return parentAndBits_ & kHoldsMoreBit; }
    void setHoldsMoreThanItOccupies(bool value);

    // Files stand for one file; a folder for the (clamped) sum below it.
    std::int32_t storedFileCount() const;
    void setStoredFileCount(std::int32_t count); // folders only; ignored on files

    // When the entry was last modified, as the scan saw it, kept coarsely in
    // spare bits of the node so it costs no memory: a range of 16 days from
    // 2000 on, one range for everything earlier. Absent when not recorded
    // (or out of range), so readers that need it ask the file system.
    struct TimeRange {
        std::int64_t earliest; // inclusive, seconds since 1970
        std::int64_t latest;   // exclusive
    };
    void setModificationTime(std::int64_t seconds);
    std::optional<TimeRange> modificationTimeRange() const;

    // The folder record. Files have none and read as: no children, dominant
    // kind `directory`, no problem, zero arrivals, no root path. The setters
    // act on folders only.
    ChildRange children() const;
    ChildRange mutableChildren() { return children(); }
    // The children's addresses in a list of their own, for code that takes
    // a span of node pointers.
    std::vector<FileNode*> childPointers() const;
    FileKind dominantKind() const;
    std::optional<ScanProblem> problem() const;
    const Arrivals& arrivals() const;
    const std::string* rootPath() const;

    void setChildren(ChildList children);
    void setDominantKind(FileKind kind);
    void setProblem(std::optional<ScanProblem> problem);
    void setArrivals(const Arrivals& arrivals);

    // The absolute path, rebuilt on every read by walking up to the root.
    std::string path() const;
    // Nodes below this one at every depth (files and folders), not counting itself.
    std::int64_t descendantCount() const;
    // The node at `path` inside this node's subtree, or nullptr.
    FileNode* find(std::string_view path);
    const FileNode* find(std::string_view path) const;

    // Puts this folder's children in size order, larger first (equal sizes
    // keep their order), leaving out
    // folders marked as gone; the children of a moved folder are pointed at
    // its new place, and `moved` (when given) hears of every node that moved.
    using MoveListener = void (*)(void* context, const FileNode* from, FileNode* to);
    void sortChildrenBySize(MoveListener moved = nullptr, void* context = nullptr);

    // A folder that vanished before it could be read: left out when the
    // tree is finalised.
    void markGone();
    // For building only: the node whose list holds this one.
    void setParentNode(FileNode* parent);

private:
    friend class NodeArena;
    friend class FileTree;

    static constexpr std::uintptr_t kPointerMask = (std::uintptr_t{1} << 48) - 1;
    static constexpr int kKindShift = 48;
    static constexpr std::uintptr_t kDirectoryBit = std::uintptr_t{1} << 52;
    static constexpr std::uintptr_t kHoldsMoreBit = std::uintptr_t{1} << 53;
    static constexpr int kTimeShift = 54; // 10 bits: 0 = not recorded
    static constexpr std::uintptr_t kTimeMask = std::uintptr_t{0x3FF} << kTimeShift;

    FileNode(const void* nameOrFolder, std::int64_t size, FileNode* parent, FileKind kind, bool isDirectory,
             bool holdsMore);

    Folder* folder();
    const Folder* folder() const;

    const void* name_; // a file's NameHandle, a folder's Folder record
    std::int64_t size_;
    std::uintptr_t parentAndBits_;
};

static_assert(sizeof(FileNode) == 24, "FileNode must stay compact");

inline ChildRange::iterator& ChildRange::iterator::operator++()
{
    ++at_;
    return *this;
}
inline ChildRange::iterator& ChildRange::iterator::operator--()
{
    --at_;
    return *this;
}
inline ChildRange::iterator& ChildRange::iterator::operator+=(difference_type n)
{
    at_ += n;
    return *this;
}
inline ChildRange::iterator::difference_type operator-(const ChildRange::iterator& a, const ChildRange::iterator& b)
{
    return a.at_ - b.at_;
}
inline ChildRange::iterator ChildRange::end() const
{
    return iterator(data_ + count_);
}
inline FileNode* ChildRange::operator[](std::size_t i) const
{
    return data_ + i;
}

// The shared owner of one tree's nodes, names and child lists. Memory is
// taken in large chunks and released only with the tree.
class FileTree {
public:
    static std::shared_ptr<FileTree> create();
    ~FileTree();
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    FileNode* root() const { return root_; }
    void setRoot(FileNode* root) { root_ = root; }

    // Bytes taken from the heap for this tree's storage.
    std::size_t reservedBytes() const;

    // Thread-safe: hands out a fresh block of at least `bytes`.
    std::byte* allocateBlock(std::size_t bytes);

private:
    FileTree() = default;
    mutable std::mutex mutex_;
    std::vector<std::byte*> blocks_;
    std::vector<std::unique_ptr<std::string>> rootPaths_;
    std::size_t reserved_ = 0;
    FileNode* root_ = nullptr;

    friend class NodeArena;
};

// Allocates nodes, names and child lists inside one tree. Not thread-safe:
// each thread that builds nodes uses an arena of its own; all of them share
// the tree.
class NodeArena {
public:
    explicit NodeArena(std::shared_ptr<FileTree> tree);
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    const std::shared_ptr<FileTree>& tree() const { return tree_; }

    NameHandle copyName(std::string_view bytes);

    // The usual way to build: a folder's children made in one go, straight
    // into their place. `children` holds node values made with fileValue()
    // and folderValue() whose parent is `folder`.
    static FileNode fileValue(NameHandle name, std::int64_t size, FileKind kind, bool holdsMore, FileNode* parent);
    FileNode folderValue(NameHandle name, FileNode* parent);
    ChildList placeChildren(std::span<const FileNode> children);

    // A node on its own, for callers that make nodes before they know their
    // siblings. makeChildList() copies them into their place; the copies are
    // the tree's nodes (a folder's copy shares its record, so children set
    // on either show on both), and linkParents() (or finalizeTree) points
    // every child at its parent's copy afterwards.
    FileNode* makeFile(NameHandle name, std::int64_t size, FileKind kind, bool holdsMore, FileNode* parent);
    FileNode* makeFolder(NameHandle name, FileNode* parent);
    ChildList makeChildList(std::span<FileNode* const> nodes);

    // The root folder of a tree measured from `rootPath`: its name is the
    // last path component ("/" stays "/"), its record holds the root path.
    // Also becomes the tree's root.
    FileNode* makeRoot(const std::string& rootPath);

private:
    void* allocate(std::size_t bytes, std::size_t alignment);

    std::shared_ptr<FileTree> tree_;
    std::byte* cursor_ = nullptr;
    std::byte* end_ = nullptr;
};

// Points every child below `root` at the node whose list holds it.
void linkParents(FileNode* root);

// The last path component by the usual rule: trailing "/" ignored, "/" is
// "/"; an empty result stands for the whole text.
std::string lastPathComponent(const std::string& path);

} // namespace corvalinth
