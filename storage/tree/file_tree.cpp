/*
 * Implements the compact in-memory tree of measured files and folders, from raw storage up to path
 * lookup. A FileTree owns malloc'ed blocks, a NodeArena carves names, folder records and child
 * lists out of them, and nodes refer to each other by plain address. Building starts at makeRoot()
 * and attaches each child list with setChildren(); linkParents() repairs parent addresses after
 * nodes were copied, and sortChildrenBySize() moves siblings into their order. Folder data is
 * reached through the record behind the name pointer, while kind, flags and time share one word
 * with the parent address.
 */
#include "storage/tree/file_tree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace corvalinth {

// The record every folder carries; its node's name pointer leads here.
struct Folder {
    NameHandle name = nullptr;
    FileNode* children = nullptr;
    std::uint32_t childCount = 0;
    std::int32_t storedFileCount = 0;
    Arrivals arrivals;
    std::int32_t problemErrorNumber = 0;
    // Holds a ScanProblem::Kind, or kNoProblem for none, so no real kind may have the value 0xFF.
    std::uint8_t problemKind = kNoProblem;
    FileKind dominantKind = FileKind::directory;
    bool isRoot = false;
    // Set by markGone(); the folder stays in its parent's list until sortChildrenBySize() runs on
    // that parent.
    bool gone = false;

    static constexpr std::uint8_t kNoProblem = 0xFF;
};

namespace {
// Only the root's record names the path the tree was measured from.
struct RootFolder {
    // Must stay the first member: rootPath() casts a Folder pointer back to RootFolder, which
    // relies on both starting at the same address.
    Folder folder;
    // Points at a string owned by FileTree::rootPaths_, not by this record.
    const std::string* rootPath = nullptr;
};

// Blocks are sized so that one block with the allocator's own header fits
// whole pages exactly (large blocks are mapped page by page).
constexpr std::size_t kBlockSize = 256 * 1024 - 64;

const Arrivals kZeroArrivals{};
} // namespace

// ---- FileNode --------------------------------------------------------------

FileNode::FileNode(const void* nameOrFolder, std::int64_t size, FileNode* parent, FileKind kind, bool isDirectory,
                   bool holdsMore)
    : name_(nameOrFolder), size_(size)
{
    // The parent address takes the low 48 bits of the word. An address with higher bits set would
    // run into the kind, flag and time fields, so it stops the program instead.
    auto address = reinterpret_cast<std::uintptr_t>(parent);
    if (address & ~kPointerMask)
        std::abort(); // user-space addresses fit in 48 bits on every platform we build for
    parentAndBits_ = address | (std::uintptr_t(static_cast<std::uint8_t>(kind)) << kKindShift)
                     | (isDirectory ? kDirectoryBit : 0) | (holdsMore ? kHoldsMoreBit : 0);
}

// The directory bit alone tells whether name_ leads to a Folder record or to name bytes. It is
// fixed at construction, because changing it later would make this cast read the wrong type.
Folder* FileNode::folder()
{
    if (!isDirectory())
        return nullptr;
    return static_cast<Folder*>(const_cast<void*>(name_));
}

void FileNode::setParentNode(FileNode* parent)
{
    // Only the address part is replaced, so kind, flags and modification time survive a change of
    // parent.
    parentAndBits_ = (parentAndBits_ & ~kPointerMask) | reinterpret_cast<std::uintptr_t>(parent);
}

NameHandle FileNode::nameHandle() const
{
    if (const Folder* f = folder())
        return f->name;
    return static_cast<NameHandle>(name_);
}

const Folder* FileNode::folder() const
{
    return const_cast<FileNode*>(this)->folder();
}

std::string_view FileNode::name() const
{
    NameHandle handle = nameHandle();
    std::uint16_t length;
    // The length is stored in native byte order by copyName() and copied out here rather than read
    // through a cast pointer. The returned view points into the tree's storage and is not
    // null-terminated.
    std::memcpy(&length, handle, sizeof length);
    return {reinterpret_cast<const char*>(handle + sizeof length), length};
}

void FileNode::setHoldsMoreThanItOccupies(bool value)
{
    if (value)
        parentAndBits_ |= kHoldsMoreBit;
    else
        parentAndBits_ &= ~kHoldsMoreBit;
}

namespace {
// Stored values: 0 not recorded, 1 before 2000, 2...1022 one 16-day step
// each from 2000-01-01 (up to 2044), 1023 anything later.
constexpr std::int64_t kTimeEpoch = 946'684'800; // 2000-01-01 00:00:00 UTC
constexpr std::int64_t kTimeStep = 16 * 86'400;
constexpr std::uintptr_t kTimeBefore = 1;
constexpr std::uintptr_t kTimeFirstStep = 2;
constexpr std::uintptr_t kTimeLater = 1023;
} // namespace

// Packs the time into ten bits. A time 40 days after the start of 2000 is two whole 16-day steps
// in, so it is stored as 2 + 2 = 4, and modificationTimeRange() gives back days 32 to 48. The cap
// at 1023 is applied before the shift, since a larger value would lose its top bits.
void FileNode::setModificationTime(std::int64_t seconds)
{
    std::uintptr_t value;
    if (seconds < kTimeEpoch)
        value = kTimeBefore;
    else
        value = std::min<std::uintptr_t>(
            kTimeFirstStep + static_cast<std::uintptr_t>((seconds - kTimeEpoch) / kTimeStep), kTimeLater);
    parentAndBits_ = (parentAndBits_ & ~kTimeMask) | (value << kTimeShift);
}

std::optional<FileNode::TimeRange> FileNode::modificationTimeRange() const
{
    const std::uintptr_t value = (parentAndBits_ & kTimeMask) >> kTimeShift;
    if (value == 0)
        return std::nullopt;
    if (value == kTimeBefore)
        return TimeRange{std::numeric_limits<std::int64_t>::min(), kTimeEpoch};
    // Computed before the test for kTimeLater because both results need it: for 1023 it is 1021
    // steps after the epoch, the start of the open-ended last range.
    const std::int64_t earliest = kTimeEpoch + static_cast<std::int64_t>(value - kTimeFirstStep) * kTimeStep;
    if (value == kTimeLater)
        return TimeRange{earliest, std::numeric_limits<std::int64_t>::max()};
    return TimeRange{earliest, earliest + kTimeStep};
}

std::int32_t FileNode::storedFileCount() const
{
    const Folder* f = folder();
    return f ? f->storedFileCount : 1;
}

void FileNode::setStoredFileCount(std::int32_t count)
{
    if (Folder* f = folder())
        f->storedFileCount = count;
}

std::vector<FileNode*> FileNode::childPointers() const
{
    const ChildRange range = children();
    return {range.begin(), range.end()};
}

ChildRange FileNode::children() const
{
    const Folder* f = folder();
    if (!f)
        return {};
    return {f->children, f->childCount};
}

FileKind FileNode::dominantKind() const
{
    const Folder* f = folder();
    return f ? f->dominantKind : FileKind::directory;
}

std::optional<ScanProblem> FileNode::problem() const
{
    const Folder* f = folder();
    if (!f || f->problemKind == Folder::kNoProblem)
        return std::nullopt;
    return ScanProblem{static_cast<ScanProblem::Kind>(f->problemKind), f->problemErrorNumber};
}

const Arrivals& FileNode::arrivals() const
{
    const Folder* f = folder();
    return f ? f->arrivals : kZeroArrivals;
}

// The isRoot test must come before the cast, as an ordinary Folder has no rootPath behind it.
const std::string* FileNode::rootPath() const
{
    const Folder* f = folder();
    if (!f || !f->isRoot)
        return nullptr;
    return reinterpret_cast<const RootFolder*>(f)->rootPath;
}

// Takes over the address and count without copying, and leaves the children's parent pointers as
// they are. Children built with another parent need setParentNode() or linkParents() afterwards.
void FileNode::setChildren(ChildList children)
{
    if (Folder* f = folder()) {
        f->children = children.data;
        f->childCount = children.count;
    }
}

void FileNode::setDominantKind(FileKind kind)
{
    if (Folder* f = folder())
        f->dominantKind = kind;
}

void FileNode::setProblem(std::optional<ScanProblem> problem)
{
    if (Folder* f = folder()) {
        f->problemKind = problem ? static_cast<std::uint8_t>(problem->kind) : Folder::kNoProblem;
        f->problemErrorNumber = problem ? problem->errorNumber : 0;
    }
}

void FileNode::setArrivals(const Arrivals& arrivals)
{
    if (Folder* f = folder())
        f->arrivals = arrivals;
}

// Collects names from this node upwards, stopping at the first node with a root path, then joins
// them in reverse. Below a root at "/data", the list "a.txt", "docs" becomes "/data/docs/a.txt".
// Without such a root the names are joined as a relative path.
std::string FileNode::path() const
{
    if (const std::string* own = rootPath())
        return *own;
    std::vector<std::string_view> names;
    const FileNode* node = this;
    const std::string* top = nullptr;
    while (node) {
        if (const std::string* r = node->rootPath()) {
            top = r;
            break;
        }
        names.push_back(node->name());
        node = node->parent();
    }
    std::string result;
    if (top) {
        result = *top;
        // A root of "/" already ends in the separator, so adding another would give "//docs".
        if (result.empty() || result.back() != '/')
            result += '/';
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin())
            result += '/';
        result.append(it->data(), it->size());
    }
    return result;
}

std::int64_t FileNode::descendantCount() const
{
    std::int64_t count = 0;
    // An explicit stack keeps very deep folder trees from using up the call stack. This node is
    // counted too, hence the subtraction at the end.
    std::vector<const FileNode*> stack{this};
    while (!stack.empty()) {
        const FileNode* node = stack.back();
        stack.pop_back();
        ++count;
        for (const FileNode* child : node->children())
            stack.push_back(child);
    }
    return count - 1;
}

// Checks that the wanted path lies under this node's own, then walks down one component at a time,
// comparing names byte for byte. Files have no children, so a path that continues below a file
// ends in nullptr.
FileNode* FileNode::find(std::string_view wanted)
{
    const std::string own = path();
    if (wanted == own)
        return this;
    // The added slash makes the match stop at a component boundary: "/data2/x" is not inside
    // "/data".
    const std::string prefix = own == "/" ? own : own + "/";
    if (wanted.substr(0, prefix.size()) != prefix)
        return nullptr;
    std::string_view rest = wanted.substr(prefix.size());
    FileNode* current = this;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Skips the empty pieces that doubled or trailing slashes leave, so "docs//a.txt" finds
        // the same node as "docs/a.txt".
        if (piece.empty())
            continue;
        FileNode* next = nullptr;
        for (FileNode* child : current->children()) {
            if (child->name() == piece) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current;
}

const FileNode* FileNode::find(std::string_view wanted) const
{
    return const_cast<FileNode*>(this)->find(wanted);
}

void FileNode::markGone()
{
    if (Folder* f = folder())
        f->gone = true;
}

// Works out the new order on indices, then rewrites the nodes inside the same block. Every pointer
// to a child of this folder may refer to a different node afterwards, which is what the listener
// is for.
void FileNode::sortChildrenBySize(MoveListener moved, void* context)
{
    Folder* f = folder();
    if (!f || f->childCount == 0)
        return;
    FileNode* block = f->children;
    const std::uint32_t count = f->childCount;
    // The order by index first; the nodes move once, at the end.
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Folder* child = block[i].folder();
        if (!child || !child->gone)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [block](std::uint32_t a, std::uint32_t b) { return block[a].size() > block[b].size(); });
    // With a folder dropped, the lengths differ and the block has to be rewritten even if the rest
    // is already in order.
    bool inPlace = order.size() == count;
    for (std::uint32_t i = 0; inPlace && i < order.size(); ++i)
        inPlace = order[i] == i;
    if (inPlace)
        return;
    // Nodes are copied out first because writing straight into the block would overwrite ones
    // still to be moved.
    std::vector<FileNode> sorted;
    sorted.reserve(order.size());
    for (std::uint32_t from : order)
        sorted.push_back(block[from]);
    for (std::uint32_t to = 0; to < order.size(); ++to) {
        block[to] = sorted[to];
        if (order[to] == to)
            continue;
        // A moved folder's children still name its old slot as their parent. Its record and child
        // list stay where they are, so only those parent pointers need changing.
        if (Folder* moving = block[to].folder())
            for (std::uint32_t c = 0; c < moving->childCount; ++c)
                moving->children[c].setParentNode(&block[to]);
        // The first address serves only to identify the old place: that slot may already hold
        // another node. With sizes 1, 5 the node from slot 1 is reported first, after slot 0 has
        // been overwritten.
        if (moved)
            moved(context, &block[order[to]], &block[to]);
    }
    // Slots past the new count stay allocated in the block but are no longer part of the list.
    f->childCount = static_cast<std::uint32_t>(order.size());
}

// ---- FileTree --------------------------------------------------------------

std::shared_ptr<FileTree> FileTree::create()
{
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<FileTree>(new FileTree());
}

// Frees the blocks without running destructors for the nodes and records inside, so whatever is
// placed in a block must not rely on its destructor. The root path strings do own memory and
// therefore sit in rootPaths_.
FileTree::~FileTree()
{
    for (std::byte* block : blocks_)
        std::free(block);
}

std::size_t FileTree::reservedBytes() const
{
    std::lock_guard lock(mutex_);
    return reserved_;
}

std::byte* FileTree::allocateBlock(std::size_t bytes)
{
    auto* block = static_cast<std::byte*>(std::malloc(bytes));
    if (!block)
        throw std::bad_alloc();
    // Arenas on several threads share the tree, so the block list and byte total change under the
    // lock; the malloc itself stays outside it.
    std::lock_guard lock(mutex_);
    blocks_.push_back(block);
    reserved_ += bytes;
    return block;
}

// ---- NodeArena -------------------------------------------------------------

NodeArena::NodeArena(std::shared_ptr<FileTree> tree) : tree_(std::move(tree)) {}

// Bump allocation: rounds the cursor up to the alignment, which must be a power of two, and moves
// it past the request. With alignment 8, an address ending in 0x13 becomes 0x18. Space is not
// given back singly.
void* NodeArena::allocate(std::size_t bytes, std::size_t alignment)
{
    auto aligned = [&](std::byte* p) {
        auto a = reinterpret_cast<std::uintptr_t>(p);
        return reinterpret_cast<std::byte*>((a + alignment - 1) & ~(alignment - 1));
    };
    std::byte* start = cursor_ ? aligned(cursor_) : nullptr;
    if (!start || start + bytes > end_) {
        // Reached only when the current block lacks room. Above 65,520 bytes, which is 2,730 nodes
        // of 24 bytes, the request gets its own block, and the cursor stays put so the rest of the
        // current block remains usable.
        if (bytes > kBlockSize / 4) // a large child list gets a block of its own
            return tree_->allocateBlock(bytes);
        cursor_ = tree_->allocateBlock(kBlockSize);
        end_ = cursor_ + kBlockSize;
        start = aligned(cursor_);
    }
    cursor_ = start + bytes;
    return start;
}

NameHandle NodeArena::copyName(std::string_view bytes)
{
    // The length field has 16 bits, so a name beyond 65,535 bytes is cut there.
    auto length = static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), 0xFFFF));
    auto* p = static_cast<std::uint8_t*>(allocate(sizeof length + length, alignof(std::uint16_t)));
    std::memcpy(p, &length, sizeof length);
    std::memcpy(p + sizeof length, bytes.data(), length);
    return p;
}

FileNode NodeArena::fileValue(NameHandle name, std::int64_t size, FileKind kind, bool holdsMore, FileNode* parent)
{
    return FileNode(name, size, parent, kind, false, holdsMore);
}

// The record goes into the tree at once, but the node is returned by value and has no lasting
// address until placeChildren() or makeFolder() stores it.
FileNode NodeArena::folderValue(NameHandle name, FileNode* parent)
{
    auto* record = new (allocate(sizeof(Folder), alignof(Folder))) Folder();
    record->name = name;
    return FileNode(record, 0, parent, FileKind::directory, true, false);
}

ChildList NodeArena::placeChildren(std::span<const FileNode> children)
{
    if (children.empty())
        return {};
    auto* data = static_cast<FileNode*>(allocate(children.size() * sizeof(FileNode), alignof(FileNode)));
    // The target is raw memory, so nodes are constructed there rather than assigned. Children of a
    // folder in this list must take the placed copy as parent, not the value passed in.
    std::uninitialized_copy(children.begin(), children.end(), data);
    return {data, static_cast<std::uint32_t>(children.size())};
}

FileNode* NodeArena::makeFile(NameHandle name, std::int64_t size, FileKind kind, bool holdsMore, FileNode* parent)
{
    void* p = allocate(sizeof(FileNode), alignof(FileNode));
    return new (p) FileNode(fileValue(name, size, kind, holdsMore, parent));
}

FileNode* NodeArena::makeFolder(NameHandle name, FileNode* parent)
{
    void* p = allocate(sizeof(FileNode), alignof(FileNode));
    return new (p) FileNode(folderValue(name, parent));
}

ChildList NodeArena::makeChildList(std::span<FileNode* const> nodes)
{
    if (nodes.empty())
        return {};
    auto* data = static_cast<FileNode*>(allocate(nodes.size() * sizeof(FileNode), alignof(FileNode)));
    // Copies get new addresses, so anything that named the original node as its parent still
    // points at the original until linkParents() runs.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        new (data + i) FileNode(*nodes[i]);
    return {data, static_cast<std::uint32_t>(nodes.size())};
}

// Walks from the root down through the stored lists, so the lists must be attached with
// setChildren() first. Only folders go on the stack, as files have nothing below them.
void linkParents(FileNode* root)
{
    if (!root)
        return;
    std::vector<FileNode*> stack{root};
    while (!stack.empty()) {
        FileNode* folder = stack.back();
        stack.pop_back();
        for (FileNode* child : folder->children()) {
            child->setParentNode(folder);
            if (child->isDirectory())
                stack.push_back(child);
        }
    }
}

FileNode* NodeArena::makeRoot(const std::string& rootPath)
{
    std::string name = lastPathComponent(rootPath);
    if (name.empty())
        name = rootPath;
    auto* record = new (allocate(sizeof(RootFolder), alignof(RootFolder))) RootFolder();
    record->folder.name = copyName(name);
    record->folder.isRoot = true;
    auto* root = new (allocate(sizeof(FileNode), alignof(FileNode)))
        FileNode(&record->folder, 0, nullptr, FileKind::directory, true, false);
    {
        // Both allocations are made before taking this lock, because allocate() may call
        // allocateBlock(), which locks the same non-recursive mutex.
        std::lock_guard lock(tree_->mutex_);
        // Each string is held through its own unique_ptr, so its address stays valid when the
        // vector grows.
        tree_->rootPaths_.push_back(std::make_unique<std::string>(rootPath));
        record->rootPath = tree_->rootPaths_.back().get();
        tree_->root_ = root;
    }
    return root;
}

// Trailing slashes are dropped but one character is kept, so "///" gives "/". For "/data/photos//"
// the end moves back to 12, the slash before it is at 5, and the result is "photos". Empty text
// gives an empty result.
std::string lastPathComponent(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    if (end == 1 && path[0] == '/')
        return "/";
    std::size_t start = path.rfind('/', end == 0 ? 0 : end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return path.substr(start, end - start);
}

} // namespace corvalinth
