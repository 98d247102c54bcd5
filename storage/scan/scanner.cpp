#include "storage/scan/scanner.h"

#include "platform/resolved_path.h"
#include "platform/session_services.h"
#include "platform/worker_thread.h"
#include "storage/tree/name_interner.h"
#include "storage/scan/scanner_hidden.h"
#include "storage/scan/scanner_mounts.h"
#include "storage/tree/tree_finalize.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace corvalinth {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kArrivalFileLimit = 20'000;
constexpr std::size_t kNameLimit = 1024;
constexpr auto kTick = std::chrono::milliseconds(150);
constexpr auto kIdlePoll = std::chrono::microseconds(1500);
constexpr double kNarrationInterval = 2.5;
constexpr std::size_t kListingBuffer = 64 * 1024;

// The mount id comes with every entry: a folder on another device may
// still be the same file system (a Btrfs subvolume).
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS
                                | STATX_BTIME | STATX_MTIME | STATX_MNT_ID;
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

struct FileIDHash {
    std::size_t operator()(const Scanner::FileID& id) const
    {
        return std::hash<std::uint64_t>{}(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

Scanner::FileID idOf(const struct statx& st)
{
    return {makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
}

// An open folder whose subfolders are still waiting on the stack: they are
// opened relative to it, so no full path is built or walked again.
struct DirHandle {
    int fd;
    std::shared_ptr<std::atomic<int>> openCount;
    DirHandle(int f, std::shared_ptr<std::atomic<int>> count) : fd(f), openCount(std::move(count)) { ++*openCount; }
    ~DirHandle()
    {
        ::close(fd);
        --*openCount;
    }
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
};

struct StackItem {
    FileNode* node = nullptr;
    std::shared_ptr<DirHandle> parent; // may be empty: then open by path
    Scanner::FileID id;
    std::uint64_t mountID = 0; // 0: not reported
};

std::uint64_t mountIDOf(const struct statx& st)
{
    return (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0;
}

// Entries examined by one worker, on a cache line of its own so workers
// never share one; the driver reads the sum for the stall rule.
struct alignas(64) ExaminedCounter {
    std::atomic<std::uint64_t> value{0};
};

int defaultHandleBudget()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 256;
    return static_cast<int>(std::clamp<rlim_t>(limit.rlim_cur / 4, 16, 4096));
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

struct Scanner::State {
    // Guards everything below up to the marked line, and every change to a
    // node already linked into the tree.
    std::mutex lock;
    std::condition_variable workAvailable;
    std::condition_variable workersDone;
    std::vector<StackItem> stack;
    int activeWorkers = 0;
    int runningWorkers = 0;
    bool cancelled = false;
    bool userCancelled = false;
    bool closed = false;
    std::int64_t filesSeen = 0;
    std::int64_t bytesSeen = 0;
    ArrivalCutoffs arrivalCutoffs;
    std::vector<ArrivalFile> arrivalFiles;
    bool arrivalsCapped = false;
    std::int64_t skipped = 0;
    std::unordered_set<FileID, FileIDHash> seenFiles;
    std::unordered_set<FileID, FileIDHash> seenDirectories;
    std::vector<FileNode*> workerNodes; // the folder each worker reads; nullptr when idle
    std::function<void(const std::string&)> folderHook;
    std::function<void(const std::string&)> listedHook;
    // ---- fixed once the scan runs, or thread-safe on their own
    std::shared_ptr<FileTree> tree;
    std::unique_ptr<NameInterner> interner;
    std::unique_ptr<ExaminedCounter[]> examined;
    std::shared_ptr<std::atomic<int>> openHandles = std::make_shared<std::atomic<int>>(0);
    int handleBudget = defaultHandleBudget();
    int workerCount = 1;
    double stallTimeout = kDefaultStallTimeout;
    OwnHiddenFiles hidden;
    std::once_flag mountsRead;
    MountTable mounts; // read on the first change of device
    std::optional<FileID> supportFolderID;
    std::optional<FileID> settingsFolderID;

    void run(const std::shared_ptr<State>& self, const std::string& rootPath,
             const std::shared_ptr<ScanEventChannel>& events);
    void workerLoop(int index, std::shared_ptr<FileTree> treeForArena);
    void readDirectory(int index, StackItem item, NodeArena& arena, std::vector<char>& buffer);
    int openFolder(const StackItem& item);
    int openByComponents(FileNode* node);
    void markNotMeasured(FileNode* node);
    bool entersMount(const StackItem& folder, const struct statx& st);
    void dropVanished(FileNode* folder);
};

namespace {

// A folder's result while it is being built, before the merge. The child
// nodes are values here; the merge places the ones kept side by side in the
// tree, so everything else refers to a child by its index.
struct Listing {
    std::vector<FileNode> children;
    struct Subfolder {
        std::uint32_t index;
        Scanner::FileID id;
        std::uint64_t mountID;
    };
    std::vector<Subfolder> subfolders;
    struct Linked {
        std::uint32_t index;
        Scanner::FileID id;
        std::int64_t born;
    };
    std::vector<Linked> hardLinked; // counted at the merge, once per scan
    struct Arrival {
        std::uint32_t index;
        std::int64_t born;
        std::int64_t bytes;
    };
    std::int64_t fileCount = 0;
    std::int64_t bytes = 0;
    Arrivals arrivals;
    std::vector<Arrival> arrivalFiles;
    std::vector<std::uint8_t> keep;
    std::vector<std::uint32_t> placedAt;
    std::vector<FileNode> kept;
    int entryError = 0;

    void clear()
    {
        children.clear();
        subfolders.clear();
        hardLinked.clear();
        fileCount = 0;
        bytes = 0;
        arrivals = {};
        arrivalFiles.clear();
        entryError = 0;
    }
};

thread_local Listing tlsListing;

} // namespace

// ---- opening folders ---------------------------------------------------------

int Scanner::State::openByComponents(FileNode* node)
{
    // Very deep paths exceed PATH_MAX as one string; walk down from the root
    // one name at a time instead, never following a link on the way.
    std::vector<FileNode*> chain;
    FileNode* top = node;
    while (top && !top->rootPath()) {
        chain.push_back(top);
        top = top->parent();
    }
    if (!top) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open(top->rootPath()->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string name;
    for (auto it = chain.rbegin(); fd >= 0 && it != chain.rend(); ++it) {
        const bool last = std::next(it) == chain.rend();
        name.assign((*it)->name());
        int next = ::openat(fd, name.c_str(), (last ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

int Scanner::State::openFolder(const StackItem& item)
{
    FileNode* node = item.node;
    if (item.parent) {
        std::string name(node->name());
        return ::openat(item.parent->fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (const std::string* root = node->rootPath()) // resolved when the scan started
        return ::open(root->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::string path = node->path();
    if (path.size() < PATH_MAX) {
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENAMETOOLONG)
            return fd;
    }
    return openByComponents(node);
}

// ---- the folder reader -------------------------------------------------------

void Scanner::State::readDirectory(int index, StackItem item, NodeArena& arena, std::vector<char>& buffer)
{
    FileNode* folder = item.node;
    if (folderHook)
        folderHook(folder->path());

    const ArrivalCutoffs cutoffs = arrivalCutoffs;
    int fd = openFolder(item);
    item.parent.reset();

    auto finishWorker = [&]() {
        --activeWorkers;
        workerNodes[index] = nullptr;
        if (activeWorkers == 0 && stack.empty())
            workAvailable.notify_all();
    };

    if (fd < 0) {
        const int error = errno;
        std::lock_guard guard(lock);
        if (!closed) {
            // A subfolder deleted (or replaced by a file) since its parent
            // was listed is gone, not unreadable.
            if ((error == ENOENT || error == ENOTDIR) && folder->parent()) {
                dropVanished(folder);
            } else {
                folder->setProblem(ScanProblem::fromErrorNumber(error));
                skipped += 1;
            }
        }
        finishWorker();
        return;
    }

    std::vector<std::string>* hiddenNames = nullptr;
    if (supportFolderID && item.id == *supportFolderID)
        hiddenNames = &hidden.supportNames;
    else if (settingsFolderID && item.id == *settingsFolderID)
        hiddenNames = &hidden.settingsNames;

    Listing& r = tlsListing;
    r.clear();
    std::atomic<std::uint64_t>& examinedCounter = examined[index].value;
    std::uint64_t examinedHere = examinedCounter.load(std::memory_order_relaxed);
    int listError = 0;

    for (;;) {
        ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            listError = errno;
            break;
        }
        if (n == 0)
            break;
        if (listedHook)
            listedHook(folder->path());
        for (ssize_t offset = 0; offset < n;) {
            auto* entry = reinterpret_cast<struct dirent64*>(buffer.data() + offset);
            offset += entry->d_reclen;
            const char* rawName = entry->d_name;
            if (rawName[0] == '.' && (rawName[1] == 0 || (rawName[1] == '.' && rawName[2] == 0)))
                continue;
            std::string_view name(rawName, std::min(std::strlen(rawName), kNameLimit));
            if (hiddenNames && std::find(hiddenNames->begin(), hiddenNames->end(), name) != hiddenNames->end())
                continue;

            struct statx st;
            examinedCounter.store(++examinedHere, std::memory_order_relaxed);
            if (::statx(fd, rawName, kStatxFlags, kStatxMask, &st) != 0) {
                // Deleted since it was listed (a cache file, say): it is
                // simply no longer there, and the folder was read fine.
                if (errno != ENOENT)
                    r.entryError = errno;
                continue;
            }
            const auto index = static_cast<std::uint32_t>(r.children.size());
            if (S_ISDIR(st.stx_mode)) {
                FileNode& child = r.children.emplace_back(arena.folderValue(interner->intern(name, arena), folder));
                if (st.stx_mask & STATX_MTIME)
                    child.setModificationTime(st.stx_mtime.tv_sec);
                FileID id = idOf(st);
                if (id.device == item.id.device || entersMount(item, st))
                    r.subfolders.push_back({index, id, mountIDOf(st)});
                else
                    child.setProblem(ScanProblem::otherVolume()); // listed, never entered
                continue;
            }
            const auto size = static_cast<std::int64_t>(st.stx_blocks) * 512;
            const bool holdsMore = size < static_cast<std::int64_t>(st.stx_size);
            FileNode& child = r.children.emplace_back(
                NodeArena::fileValue(interner->intern(name, arena), size, fileKindForName(name), holdsMore, folder));
            if (st.stx_mask & STATX_MTIME) // kept coarsely in spare bits, for searches by age
                child.setModificationTime(st.stx_mtime.tv_sec);
            const std::int64_t born = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : 0;
            if (st.stx_nlink >= 2) {
                r.hardLinked.push_back({index, idOf(st), born});
                continue;
            }
            r.fileCount += 1;
            r.bytes += size;
            if (accountArrival(r.arrivals, cutoffs, born, size))
                r.arrivalFiles.push_back({index, born, size});
        }
    }
    if (listError)
        r.entryError = listError;

    // Keep this folder open for its subfolders while the budget allows.
    std::shared_ptr<DirHandle> handle;
    if (!r.subfolders.empty() && openHandles->load(std::memory_order_relaxed) < handleBudget)
        handle = std::make_shared<DirHandle>(fd, openHandles);
    else
        ::close(fd);

    std::unique_lock guard(lock);
    if (closed) {
        finishWorker();
        return; // the scan ended meanwhile; the tree is not touched
    }
    // Seen-sets: a folder reached twice on the same device (bind mounts) and
    // a hard-linked file are kept only where first met.
    r.keep.assign(r.children.size(), 1);
    for (const Listing::Subfolder& sub : r.subfolders)
        if (!seenDirectories.insert(sub.id).second)
            r.keep[sub.index] = 0;
    for (auto& linked : r.hardLinked) {
        if (!seenFiles.insert(linked.id).second) {
            r.keep[linked.index] = 0;
            continue;
        }
        const std::int64_t size = r.children[linked.index].size();
        r.fileCount += 1;
        r.bytes += size;
        if (accountArrival(r.arrivals, cutoffs, linked.born, size))
            r.arrivalFiles.push_back({linked.index, linked.born, size});
    }
    // The children kept, placed side by side in the tree. Nearly always
    // every child is kept: then they are placed as listed, without a copy
    // in between.
    const bool keepsAll = std::find(r.keep.begin(), r.keep.end(), 0) == r.keep.end();
    if (keepsAll) {
        r.placedAt.resize(r.children.size());
        for (std::uint32_t i = 0; i < r.children.size(); ++i)
            r.placedAt[i] = i;
    } else {
        r.kept.clear();
        r.placedAt.assign(r.children.size(), 0);
        for (std::uint32_t i = 0; i < r.children.size(); ++i)
            if (r.keep[i]) {
                r.placedAt[i] = static_cast<std::uint32_t>(r.kept.size());
                r.kept.push_back(r.children[i]);
            }
    }
    const ChildList list = arena.placeChildren(keepsAll ? r.children : r.kept);
    std::size_t pushedFrom = stack.size();
    for (const Listing::Subfolder& sub : r.subfolders)
        if (r.keep[sub.index])
            stack.push_back({list.data + r.placedAt[sub.index], handle, sub.id, sub.mountID});
    folder->setChildren(list);
    folder->setArrivals(r.arrivals);
    if (r.entryError)
        folder->setProblem(ScanProblem::fromErrorNumber(r.entryError));
    filesSeen += r.fileCount;
    bytesSeen += r.bytes;
    if (r.entryError)
        skipped += 1;
    if (!r.arrivalFiles.empty()) {
        const std::size_t room = kArrivalFileLimit - std::min(kArrivalFileLimit, arrivalFiles.size());
        const std::size_t take = std::min(room, r.arrivalFiles.size());
        for (std::size_t i = 0; i < take; ++i) {
            const Listing::Arrival& a = r.arrivalFiles[i];
            arrivalFiles.push_back({list.data + r.placedAt[a.index], a.born, a.bytes});
        }
        if (take < r.arrivalFiles.size())
            arrivalsCapped = true;
    }
    finishWorker();
    if (stack.size() > pushedFrom)
        workAvailable.notify_all();
}

// ---- the worker loop ---------------------------------------------------------

void Scanner::State::workerLoop(int index, std::shared_ptr<FileTree> treeForArena)
{
    // The arena keeps the tree alive for as long as this worker may still
    // write into it, even after an abandoned scan dropped it.
    NodeArena arena(std::move(treeForArena));
    std::vector<char> buffer(kListingBuffer);
    std::unique_lock guard(lock);
    while (!cancelled) {
        if (!stack.empty()) {
            StackItem item = std::move(stack.back());
            stack.pop_back();
            ++activeWorkers;
            workerNodes[index] = item.node;
            guard.unlock();
            readDirectory(index, std::move(item), arena, buffer);
            guard.lock();
            continue;
        }
        if (activeWorkers == 0)
            break; // nothing queued and nobody can queue more: the tree is read
        workAvailable.wait_for(guard, kIdlePoll);
    }
    if (--runningWorkers == 0)
        workersDone.notify_all();
}

void Scanner::State::markNotMeasured(FileNode* node)
{
    node->setProblem(ScanProblem::timedOut());
}

bool Scanner::State::entersMount(const StackItem& folder, const struct statx& st)
{
    // Other file systems are listed, not entered; another mount of the same
    // one (a Btrfs subvolume of the same device) is part of what is measured.
    const std::uint64_t inner = mountIDOf(st);
    if (inner == 0 || folder.mountID == 0)
        return false;
    if (inner == folder.mountID)
        return true; // a subvolume that is not mounted on its own
    std::call_once(mountsRead, [this] { mounts = MountTable::current(); });
    return mounts.sameFileSystem(folder.mountID, inner);
}

void Scanner::State::dropVanished(FileNode* folder)
{
    // Its siblings may be waiting on the stack by address, so the node
    // stays where it is until the tree is finalised, which leaves it out.
    folder->markGone();
}

// ---- the driver --------------------------------------------------------------

void Scanner::State::run(const std::shared_ptr<State>& self, const std::string& rootPath,
                         const std::shared_ptr<ScanEventChannel>& events)
{
    platform::ProcessActivity activity("Scanning storage");
    const Clock::time_point start = Clock::now();

    // The root is resolved once, here: a root given through a link (a linked
    // home folder) or with a trailing "/" is measured, saved and later moved
    // from under the folder it really is. Links below it are never followed.
    const std::string resolvedRoot = platform::resolvedPath(rootPath);
    struct statx st;
    if (resolvedRoot.empty()
        || ::statx(AT_FDCWD, resolvedRoot.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask | STATX_MNT_ID,
                   &st)
               != 0) {
        events->send(ScanEvent::makeFailed("Can't read " + rootPath));
        events->finish();
        return;
    }
    const FileID rootID = idOf(st);

    hidden = OwnHiddenFiles::current();
    auto folderID = [](const std::string& path) -> std::optional<FileID> {
        struct statx f;
        if (::statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT, STATX_INO, &f) != 0)
            return std::nullopt;
        return idOf(f);
    };
    if (!hidden.supportNames.empty())
        supportFolderID = folderID(hidden.supportFolder);
    if (!hidden.settingsNames.empty())
        settingsFolderID = folderID(hidden.settingsFolder);

    FileNode* root;
    {
        NodeArena arena(tree);
        root = arena.makeRoot(resolvedRoot);
    }
    {
        std::lock_guard guard(lock);
        stack = {StackItem{root, nullptr, rootID, mountIDOf(st)}};
        seenDirectories.insert(rootID);
        workerNodes.assign(workerCount, nullptr);
        arrivalCutoffs = ArrivalCutoffs::current();
        arrivalFiles.clear();
        arrivalsCapped = false;
        runningWorkers = workerCount;
    }
    examined = std::make_unique<ExaminedCounter[]>(workerCount);

    int started = 0;
    for (int i = 0; i < workerCount; ++i)
        started += platform::startWorkerThread([self, i, t = tree] { self->workerLoop(i, t); });
    if (started < workerCount) {
        std::lock_guard guard(lock);
        runningWorkers -= workerCount - started; // fewer workers share the stack
        if (started == 0) {
            cancelled = true;
            closed = true;
        }
    }
    if (started == 0) {
        events->send(ScanEvent::makeFailed("Can't start the scan: the system has no threads to spare"));
        events->finish();
        return;
    }

    // Ticks.
    Clock::time_point lastChange = Clock::now();
    Clock::time_point lastNarration = Clock::time_point::min();
    std::int64_t lastActivity = -1;
    std::string narrationPath;
    bool complete = false;
    for (;;) {
        bool done;
        std::int64_t files, bytes, skippedNow;
        std::vector<FileNode*> busy;
        bool stopByOwner;
        {
            std::unique_lock guard(lock);
            done = workersDone.wait_for(guard, kTick, [&] { return runningWorkers == 0; });
            files = filesSeen;
            bytes = bytesSeen;
            skippedNow = skipped;
            for (FileNode* n : workerNodes)
                if (n)
                    busy.push_back(n);
            stopByOwner = cancelled && userCancelled;
        }
        // Names and parents never change once a node exists, so paths can be
        // rebuilt outside the lock.
        std::vector<std::string> busyPaths;
        for (FileNode* n : busy)
            busyPaths.push_back(n->path());
        const std::string current = busyPaths.empty() ? std::string() : busyPaths.front();
        const Clock::time_point now = Clock::now();
        if (!current.empty()
            && (lastNarration == Clock::time_point::min()
                || std::chrono::duration<double>(now - lastNarration).count() >= kNarrationInterval)) {
            narrationPath = current;
            lastNarration = now;
        }
        events->send(ScanEvent::makeProgress({files, bytes, current, narrationPath, skippedNow, secondsSince(start)}));
        if (stopByOwner)
            break;

        // The stall rule watches entries examined by the workers, so a huge
        // folder that is still being listed keeps the scan alive.
        std::int64_t activity = files;
        for (int i = 0; i < workerCount; ++i)
            activity += static_cast<std::int64_t>(examined[i].value.load(std::memory_order_relaxed));
        if (activity != lastActivity) {
            lastChange = now;
            lastActivity = activity;
            if (done) {
                complete = true;
                break;
            }
            continue;
        }
        if (done) {
            complete = true;
            break;
        }
        if (std::chrono::duration<double>(now - lastChange).count() > stallTimeout) {
            std::vector<FileNode*> stalled;
            {
                std::lock_guard guard(lock);
                cancelled = true;
                // Close at once: nothing an abandoned worker returns may change the tree.
                closed = true;
                for (FileNode* n : workerNodes)
                    if (n) {
                        stalled.push_back(n);
                        markNotMeasured(n);
                        skipped += 1;
                    }
                // Folders still waiting were never read: they must not look empty.
                for (StackItem& item : stack) {
                    markNotMeasured(item.node);
                    skipped += 1;
                }
                stack.clear();
                workAvailable.notify_all();
            }
            std::vector<std::string> paths;
            for (FileNode* n : stalled)
                paths.push_back(n->path());
            events->send(ScanEvent::makeStalled(std::move(paths)));
            break;
        }
    }

    {
        std::lock_guard guard(lock);
        if (userCancelled) {
            cancelled = true;
            closed = true;
            stack.clear();
            workAvailable.notify_all();
            // The tree is dropped (the workers still hold it while they run),
            // so nothing may keep pointing into it.
            arrivalFiles.clear();
            tree.reset();
        }
    }
    if (!tree) {
        events->send(ScanEvent::makeCancelled());
        events->finish();
        return;
    }

    {
        std::lock_guard guard(lock);
        closed = true;
        stack.clear();
    }
    {
        // Finalising puts children in size order by moving them: the recent
        // files noted by address follow their nodes.
        struct Moves {
            std::unordered_map<const FileNode*, std::size_t> noted;
            std::vector<ArrivalFile>* files;
        } moves{{}, &arrivalFiles};
        moves.noted.reserve(arrivalFiles.size());
        for (std::size_t i = 0; i < arrivalFiles.size(); ++i)
            moves.noted.emplace(arrivalFiles[i].node, i);
        auto follow = [](void* context, const FileNode* from, FileNode* to) {
            auto* m = static_cast<Moves*>(context);
            if (auto it = m->noted.find(from); it != m->noted.end())
                (*m->files)[it->second].node = to;
        };
        // Separate subtrees are finalised on the scan's worker count of threads.
        finalizeTree(root, moves.noted.empty() ? nullptr : +follow, &moves, workerCount);
    }

    int problems = 0;
    std::vector<const FileNode*> walk{root};
    while (!walk.empty()) {
        const FileNode* node = walk.back();
        walk.pop_back();
        if (auto p = node->problem(); p && p->kind != ScanProblem::Kind::otherVolume)
            ++problems;
        for (const FileNode* child : node->children())
            if (child->isDirectory())
                walk.push_back(child);
    }

    ScanEvent finished;
    finished.kind = ScanEvent::Kind::finished;
    {
        std::lock_guard guard(lock);
        finished.progress = {filesSeen, root->size(), {}, {}, skipped, secondsSince(start)};
        if (complete) {
            // Every worker has left: what only the walk needed can go now.
            seenFiles = {};
            seenDirectories = {};
            interner.reset();
        }
    }
    finished.tree = tree;
    finished.root = root;
    finished.problems = problems;
    finished.isComplete = complete;
    events->send(std::move(finished));
    events->finish();
}

// ---- Scanner -----------------------------------------------------------------

int Scanner::defaultWorkerCount()
{
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int>(std::clamp<long>(online, 4, 12));
}

Scanner::Scanner(int workerCount, double stallTimeout) : state_(std::make_shared<State>())
{
    state_->workerCount = std::max(1, workerCount);
    state_->stallTimeout = stallTimeout;
    state_->arrivalCutoffs = ArrivalCutoffs::current();
}

Scanner::~Scanner()
{
    cancel();
}

void Scanner::scan(const std::string& rootPath, std::shared_ptr<ScanEventChannel> events)
{
    std::weak_ptr<State> weak = state_;
    events->setTerminationHandler([weak] {
        if (auto s = weak.lock()) {
            std::lock_guard guard(s->lock);
            s->cancelled = true;
            s->userCancelled = true;
        }
    });
    auto self = state_;
    self->tree = FileTree::create();
    self->interner = std::make_unique<NameInterner>(self->tree);
    if (!platform::startWorkerThread([self, rootPath, events] { self->run(self, rootPath, events); })) {
        events->send(ScanEvent::makeFailed("Can't start the scan: the system has no threads to spare"));
        events->finish();
    }
}

void Scanner::cancel()
{
    std::lock_guard guard(state_->lock);
    state_->cancelled = true;
    state_->userCancelled = true;
}

int Scanner::workerCount() const
{
    return state_->workerCount;
}
double Scanner::stallTimeout() const
{
    return state_->stallTimeout;
}

ArrivalCutoffs Scanner::arrivalCutoffs() const
{
    std::lock_guard guard(state_->lock);
    return state_->arrivalCutoffs;
}

std::vector<ArrivalFile> Scanner::arrivalFiles() const
{
    std::lock_guard guard(state_->lock);
    return state_->arrivalFiles;
}

bool Scanner::arrivalsCapped() const
{
    std::lock_guard guard(state_->lock);
    return state_->arrivalsCapped;
}

void Scanner::finalize(FileNode* root)
{
    finalizeTree(root);
}

void Scanner::setFolderHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard guard(state_->lock);
    state_->folderHook = std::move(hook);
}

void Scanner::setListedHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard guard(state_->lock);
    state_->listedHook = std::move(hook);
}

void Scanner::setOpenFolderBudget(int folders)
{
    std::lock_guard guard(state_->lock);
    state_->handleBudget = std::max(0, folders);
}

// ---- scanBlocking ------------------------------------------------------------

ScanResult scanBlocking(const std::string& rootPath, int workerCount, double stallTimeout)
{
    ScanResult result;
    auto events = std::make_shared<ScanEventChannel>();
    Scanner scanner(workerCount, stallTimeout);
    scanner.scan(rootPath, events);
    while (auto e = events->next()) {
        switch (e->kind) {
        case ScanEvent::Kind::progress:
            ++result.progressEvents;
            result.progress = e->progress;
            break;
        case ScanEvent::Kind::stalled: result.stalledPaths = e->paths; break;
        case ScanEvent::Kind::failed:
            result.outcome = ScanResult::Outcome::failed;
            result.message = e->message;
            break;
        case ScanEvent::Kind::cancelled: result.outcome = ScanResult::Outcome::cancelled; break;
        case ScanEvent::Kind::finished:
            result.outcome = ScanResult::Outcome::finished;
            result.tree = e->tree;
            result.root = e->root;
            result.progress = e->progress;
            result.problems = e->problems;
            result.isComplete = e->isComplete;
            break;
        }
    }
    result.arrivalCutoffs = scanner.arrivalCutoffs();
    result.arrivalFiles = scanner.arrivalFiles();
    result.arrivalsCapped = scanner.arrivalsCapped();
    return result;
}

} // namespace corvalinth
