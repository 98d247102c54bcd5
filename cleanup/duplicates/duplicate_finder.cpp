#include "cleanup/duplicates/duplicate_finder.h"

#include "platform/application_registry.h"
#include "platform/program_folder.h"

#include "cleanup/app_data_and_stores.h"

#include "cleanup/duplicates/content_compare.h"
#include "cleanup/duplicates/digest_workers.h"
#include "cleanup/duplicates/duplicate_places.h"
#include "cleanup/duplicates/look_fingerprint.h"
#include "cleanup/duplicates/program_code.h"
#include "platform/session_services.h"
#include "storage/trash/owner_check.h"
#include "platform/xdg_paths.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <unistd.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace corvalinth {

namespace {

constexpr std::size_t kFinderStack = 1'048'576;
constexpr std::size_t kSizeTableReserve = 65'536;
constexpr std::int64_t kPrefilterDivisor = 8;
// Candidates read in one go at least, when buckets are small.
constexpr std::size_t kBatchFiles = 64;
// Files of one length compared side by side at most; a bucket of more gets
// a first look at both ends of each file first.
constexpr std::size_t kCompareAtOnce = 8;
// Bytes read from each end of a file for the first look; a file of up to
// kWholeLookBytes is read whole instead, in one call (for a small file the
// call costs more than the bytes).
constexpr std::int64_t kSampleBytes = 4096;
constexpr std::int64_t kWholeLookBytes = 16384;
// Files opened at a time, and handed to a worker in one task; files stamped
// in one task.
constexpr std::size_t kOpenSlice = 128;
constexpr std::size_t kStampTask = 256;
constexpr std::size_t kTaskFiles = 16;
// Files given a first look in one task: each costs a few microseconds, so a
// task of 16 would wake a worker (and the finder's thread) for too little.
// Open descriptors stay bounded all the same: those of a slice, and those of
// the tasks waiting (at most twice as many as workers): 640 with 4 workers.
constexpr std::size_t kLookTaskFiles = 64;
// How often the counters are reported while the workers read.
constexpr auto kReportEvery = std::chrono::milliseconds(100);

struct LinkIDHash {
    std::size_t operator()(const DuplicateFinder::LinkID& id) const
    {
        return std::hash<std::uint64_t>()(id.device * 0x9E3779B97F4A7C15ull ^ id.inode);
    }
};

// What the first bytes of a content say, read once: whether it is program
// code, and what it says of stores.
struct ContentSigns {
    bool programCode = false;
    StoreHead store;

    void add(const ContentSigns& other)
    {
        programCode = programCode || other.programCode;
        if (!store.store && !store.asRawImage)
            store = other.store;
    }
};

ContentSigns contentSigns(int fd)
{
    const std::string head = readHead(fd);
    return {isProgramCodeContent(fd, head), StoreHead::of(head)};
}

struct Candidate {
    const FileNode* node;
    std::string path;
    FileStamp stamp;     // taken before the file is first opened
    bool mayHaveHoles;   // occupies less than its length
    std::uint32_t links; // names of its data, when stamped
};

std::string hexOf(const unsigned char* bytes, unsigned int length)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return hex;
}

std::string sha256Hex(const void* data, std::size_t length)
{
    unsigned char raw[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data, length, raw, &size, EVP_sha256(), nullptr) != 1)
        return {};
    return hexOf(raw, size);
}

// A fingerprint of the first and the last kSampleBytes of a file (all of a
// short one): files whose fingerprints differ differ; equal ones may not.
std::optional<std::uint64_t> sampleOf(int fd, std::int64_t size, std::atomic<std::int64_t>& bytesRead)
{
    static_assert(kWholeLookBytes >= 2 * kSampleBytes);
    unsigned char buffer[kWholeLookBytes];
    const bool whole = size <= kWholeLookBytes;
    const std::int64_t head = whole ? size : kSampleBytes;
    const std::int64_t tailFrom = whole ? size : size - kSampleBytes;
    std::int64_t filled = 0;
    auto readAt = [&](std::int64_t offset, std::int64_t length) {
        while (length > 0) {
            const ssize_t got = ::pread(fd, buffer + filled, static_cast<std::size_t>(length), offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            filled += got;
            offset += got;
            length -= got;
        }
        return true;
    };
    if (!readAt(0, head) || !readAt(tailFrom, size - tailFrom))
        return std::nullopt;
    bytesRead.fetch_add(filled, std::memory_order_relaxed);
    return lookFingerprint(buffer, static_cast<std::size_t>(filled));
}

// Compares the opened members of one list (same length) side by side. Fills
// for each member its set (-1: none) and, when it belongs to one, its stamp
// read again afterwards; and a name for each set: the SHA-256 of the
// content when the whole of it fits in the first piece, else a digest of
// the length and the identity of the set's first copy (unique in a search,
// as every file is in one set at most); and what the set's first bytes say
// (program code, a store), from its first copy's, still in the page cache.
// Closes every descriptor.
void compareList(const std::vector<const Candidate*>& members, const std::vector<int>& fds, std::int64_t size,
                 const std::function<bool()>& cancelled, CompareCounters& counters, bool firstLook,
                 std::vector<int>& sets, std::vector<std::string>& setNames, std::vector<ContentSigns>& setSigns,
                 std::vector<std::optional<FileStamp>>& stamps)
{
    std::vector<CompareInput> inputs;
    std::vector<std::size_t> inputOf; // member index of each input
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (fds[i] < 0)
            continue;
        struct stat identity {};
        if (::fstat(fds[i], &identity) != 0 || identity.st_dev != members[i]->stamp.device
            || identity.st_ino != members[i]->stamp.inode) {
            ::close(fds[i]);
            continue;
        }
        const bool holes =
            static_cast<std::int64_t>(identity.st_blocks) * 512 < static_cast<std::int64_t>(identity.st_size);
        inputs.push_back({fds[i], holes});
        inputOf.push_back(i);
    }
    const std::vector<int> found =
        compareContents(inputs, size, cancelled, &counters.bytesRead, firstLook ? &counters.firstPieceDone : nullptr);
    int setCount = 0;
    for (int s : found)
        setCount = std::max(setCount, s + 1);
    setNames.assign(static_cast<std::size_t>(setCount), {});
    setSigns.assign(static_cast<std::size_t>(setCount), {});
    for (std::size_t k = 0; k < found.size(); ++k) {
        const int s = found[k];
        if (s < 0 || !setNames[static_cast<std::size_t>(s)].empty())
            continue;
        const Candidate& first = *members[inputOf[k]];
        setSigns[static_cast<std::size_t>(s)] = contentSigns(inputs[k].fd);
        if (size <= static_cast<std::int64_t>(kFirstComparePiece)) {
            std::vector<unsigned char> content(static_cast<std::size_t>(size));
            if (size == 0 || ::pread(inputs[k].fd, content.data(), content.size(), 0) == static_cast<ssize_t>(size))
                setNames[static_cast<std::size_t>(s)] = sha256Hex(content.data(), content.size());
        }
        if (setNames[static_cast<std::size_t>(s)].empty()) {
            const std::string identity = std::to_string(size) + "/" + std::to_string(first.stamp.device) + "/"
                                         + std::to_string(first.stamp.inode);
            setNames[static_cast<std::size_t>(s)] = sha256Hex(identity.data(), identity.size());
        }
    }
    for (const CompareInput& input : inputs)
        ::close(input.fd);
    // The second stamp: a file changed while it was read is no copy.
    for (std::size_t k = 0; k < found.size(); ++k) {
        const std::size_t i = inputOf[k];
        if (found[k] < 0)
            continue;
        const std::optional<FileStamp> after = FileStamp::read(members[i]->path);
        if (after && *after == members[i]->stamp) {
            sets[i] = found[k];
            stamps[i] = members[i]->stamp;
        }
    }
}

// The folder of the files being stamped, kept open while consecutive files
// share it: a stamp relative to it makes the kernel walk one name instead of
// the whole path again.
class FolderHandle {
public:
    FolderHandle() = default;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // A descriptor of `folder`, or -1 when there is none or it cannot be opened.
    int of(const FileNode* folder)
    {
        if (folder != node_) {
            if (fd_ >= 0)
                ::close(fd_);
            node_ = folder;
            fd_ = folder ? ::open(folder->path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        }
        return fd_;
    }

private:
    const FileNode* node_ = nullptr;
    int fd_ = -1;
};

// A path with "." and ".." pieces resolved and repeated "/" removed, the way
// a file URL standardises it (no link is resolved).
std::string standardized(const std::string& path)
{
    std::vector<std::string_view> pieces;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        std::string_view piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (piece.empty() || piece == ".")
            continue;
        if (piece == "..") {
            if (!pieces.empty())
                pieces.pop_back();
            continue;
        }
        pieces.push_back(piece);
    }
    std::string out;
    for (std::string_view piece : pieces) {
        out += '/';
        out.append(piece);
    }
    return out.empty() ? std::string("/") : out;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

DuplicateFinder::DuplicateFinder(Options options) : options_(std::move(options)) {}

std::shared_ptr<DuplicateFinder> DuplicateFinder::create()
{
    return create(Options{});
}

std::shared_ptr<DuplicateFinder> DuplicateFinder::create(Options options)
{
    return std::shared_ptr<DuplicateFinder>(new DuplicateFinder(std::move(options)));
}

void DuplicateFinder::cancel()
{
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = true;
}

bool DuplicateFinder::isCancelled() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return cancelled_;
}

namespace {

struct FinderJob {
    std::weak_ptr<DuplicateFinder> finder;
    std::shared_ptr<FileTree> tree;
    const FileNode* root;
    std::int64_t minimumSize;
    DuplicateFinder::ProgressCallback progress;
    std::promise<std::vector<DuplicateGroup>> result;
};

void* runFinder(void* argument)
{
    std::unique_ptr<FinderJob> job(static_cast<FinderJob*>(argument));
    std::vector<DuplicateGroup> groups;
    if (auto finder = job->finder.lock())
        groups = finder->run(job->root, job->minimumSize, job->progress);
    job->result.set_value(std::move(groups));
    return nullptr;
}

} // namespace

std::future<std::vector<DuplicateGroup>> DuplicateFinder::find(std::shared_ptr<FileTree> tree, const FileNode* root,
                                                               std::int64_t minimumSize, ProgressCallback progress)
{
    auto job = std::make_unique<FinderJob>();
    job->finder = weak_from_this();
    job->tree = std::move(tree);
    job->root = root;
    job->minimumSize = minimumSize;
    job->progress = std::move(progress);
    auto future = job->result.get_future();

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kFinderStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, runFinder, job.get());
    pthread_attr_destroy(&attributes);
    if (started == 0) {
        job.release(); // the thread owns it now
    } else {
        // No thread: the search cannot run; hand back the one (empty) result.
        job->result.set_value({});
    }
    return future;
}

std::vector<DuplicateGroup> DuplicateFinder::run(const FileNode* root, std::int64_t minimumSize,
                                                 const ProgressCallback& progressCallback)
{
    // Keeps the machine from going idle until the search ends, however it ends.
    const platform::ProcessActivity activity("Comparing duplicate files");
    DuplicateProgress progress;
    auto report = [&](const DuplicateProgress& p) {
        if (progressCallback)
            progressCallback(p);
    };
    const CancelQuery cancelled = [this] { return isCancelled(); };

    progress.phase = "Grouping by size";
    report(progress);
    if (!root)
        return {};

    const std::string rootPath = root->path();
    const std::vector<std::string> appManaged =
        OwnerCheck::hasFullDiskAccess() ? std::vector<std::string>{} : appManagedRoots(platform::homeFolder());
    const std::int64_t bound = minimumSize / kPrefilterDivisor;
    const DuplicateTrashFolders trash;
    // A search started inside a trash folder finds nothing to compare.
    const bool rootInTrash = (root->isDirectory() && trash.isTrashFolder(*root)) || isInsideTrash(rootPath);

    // Visits every file of the tree except those below trash folders, largest
    // first within a folder. Returns false when cancelled.
    auto walk = [&](auto&& visit) {
        std::vector<const FileNode*> stack;
        if (!rootInTrash)
            stack.push_back(root);
        while (!stack.empty()) {
            const FileNode* folder = stack.back();
            stack.pop_back();
            if (cancelled())
                return false;
            for (const FileNode* child : folder->children()) {
                if (child->isDirectory()) {
                    if (!trash.isTrashFolder(*child))
                        stack.push_back(child);
                    continue;
                }
                visit(child);
            }
        }
        return true;
    };

    // The filters every candidate passes that need no look at the disk.
    auto passesTree = [&](const FileNode* file) {
        if (!appManaged.empty()) {
            const std::string path = file->path();
            for (const std::string& prefix : appManaged)
                if (startsWith(path, prefix)) {
                    if (file->size() >= bound)
                        ++progress.appDataSkipped;
                    return false;
                }
        }
        return file->holdsMoreThanItOccupies() || file->size() == 0 || file->size() >= bound;
    };
    // The look at the disk, on the digest workers: the stamp, taken now,
    // before the file is first opened.
    struct Seen {
        const FileNode* node;
        FileStamp stamp;
        std::uint32_t links;
        bool mayHaveHoles;
    };
    auto examine = [minimumSize](const FileNode* file, FolderHandle& folder) -> std::optional<Seen> {
        FileStamp::Extra extra;
        std::optional<FileStamp> stamp; // regular files only
        if (const int at = folder.of(file->parent()); at >= 0)
            stamp = FileStamp::readAt(at, std::string(file->name()).c_str(), &extra);
        else
            stamp = FileStamp::read(file->path(), &extra);
        if (!stamp || stamp->size < minimumSize)
            return std::nullopt;
        // A file that occupies nothing (all holes) gives nothing back.
        if (extra.allocated == 0 && stamp->size > 0)
            return std::nullopt;
        return Seen{file, *stamp, extra.links, extra.allocated < stamp->size};
    };

    DigestWorkers workers(DigestWorkers::defaultCount());

    // One walk, then every file that passes is stamped (several at once)
    // and counted by length; the candidates are taken from this list, not
    // from a second walk and a second look at each file.
    std::vector<const FileNode*> files;
    if (!walk([&](const FileNode* file) {
            if (passesTree(file))
                files.push_back(file);
        }))
        return {};
    std::vector<std::optional<Seen>> looked(files.size());
    for (std::size_t from = 0; from < files.size(); from += kStampTask) {
        if (cancelled()) {
            workers.waitIdle();
            return {};
        }
        const std::size_t to = std::min(from + kStampTask, files.size());
        workers.submit([&looked, &files, &examine, from, to] {
            FolderHandle folder;
            for (std::size_t i = from; i < to; ++i)
                looked[i] = examine(files[i], folder);
        });
    }
    workers.waitIdle();
    files = {};
    std::unordered_map<std::int64_t, std::int64_t> sizeCounts;
    sizeCounts.reserve(kSizeTableReserve);
    for (const auto& l : looked)
        if (l)
            ++sizeCounts[l->stamp.size];

    bool anyCandidate = false;
    for (const auto& [size, count] : sizeCounts)
        anyCandidate = anyCandidate || count >= 2;
    if (!anyCandidate) {
        progress.phase = "Done";
        report(progress);
        return {};
    }

    // Candidates bucketed by length; of several names of one file only the
    // first stays. A path is standardised only when the root's is not: the
    // tree's names hold no "." or ".." pieces.
    const std::string standardRoot = standardized(rootPath);
    const bool rootIsStandard = standardRoot == rootPath;
    std::map<std::int64_t, std::vector<Candidate>, std::greater<>> buckets;
    {
        std::map<std::int64_t, std::unordered_set<LinkID, LinkIDHash>> links;
        for (const auto& l : looked) {
            if (!l)
                continue;
            const Seen& s = *l;
            const std::int64_t size = s.stamp.size;
            if (sizeCounts[size] < 2)
                continue;
            if (cancelled())
                return {};
            std::string filePath = s.node->path();
            if (!rootIsStandard) {
                const std::string standardFile = standardized(filePath);
                const bool inside = (standardRoot == "/" && startsWith(standardFile, "/"))
                                    || standardFile == standardRoot || startsWith(standardFile, standardRoot + "/");
                if (!inside)
                    continue;
            }
            if (s.links >= 2 && !links[size].insert(LinkID{s.stamp.device, s.stamp.inode}).second)
                continue;
            auto& bucket = buckets[size];
            if (bucket.empty())
                bucket.reserve(static_cast<std::size_t>(sizeCounts[size]));
            bucket.push_back(Candidate{s.node, std::move(filePath), s.stamp, s.mayHaveHoles, s.links});
        }
    }
    looked = {};
    sizeCounts = {};
    std::erase_if(buckets, [](const auto& bucket) { return bucket.second.size() < 2; });

    progress.phase = "Comparing";
    for (const auto& [size, nodes] : buckets) {
        progress.total += static_cast<std::int64_t>(nodes.size());
        progress.bytesTotal += size * static_cast<std::int64_t>(nodes.size());
    }
    report(progress);

    // A device whose opens keep timing out (a hung network mount) is given up
    // after a few strikes instead of costing the full time-out per file.
    std::unordered_map<std::uint64_t, int> strikes;
    std::unordered_set<std::uint64_t> stalledDevices;
    auto strike = [&](std::uint64_t device) {
        ++progress.stalledSkipped;
        if (++strikes[device] >= options_.strikesBeforeDeviceStalls && stalledDevices.insert(device).second)
            ++progress.stalledDevices;
    };

    // Counters the workers move while they read; this thread reports them.
    CompareCounters counters;
    const std::int64_t hashedBefore = progress.hashed;
    const std::int64_t readBefore = progress.bytesRead;
    std::int64_t hashedHere = 0; // first looks counted by this thread
    std::int64_t lastReported = 0;
    auto refresh = [&](bool always) {
        progress.hashed = hashedBefore + hashedHere + counters.firstPieceDone.load(std::memory_order_relaxed);
        progress.bytesRead = readBefore + counters.bytesRead.load(std::memory_order_relaxed);
        if (always || progress.hashed / kProgressEvery != lastReported / kProgressEvery) {
            lastReported = progress.hashed;
            report(progress);
        }
    };

    // Opens the given candidates in order on an opener thread; the waiting
    // notice and the give-up rules work file by file, device by device.
    struct Opened {
        int fd = -1;
        bool waited = false;
    };
    auto openAll = [&](const std::vector<const Candidate*>& files) {
        std::vector<std::string> paths;
        paths.reserve(files.size());
        for (const Candidate* c : files)
            paths.push_back(c->path);
        std::vector<Opened> opened(files.size());
        const auto results = openInTurn(
            paths, options_.openTimeout, kSlowAfter, cancelled,
            [&](std::size_t i, bool waiting) {
                if (waiting)
                    opened[i].waited = true;
                progress.waitingOnSystem = waiting;
                report(progress);
            },
            [&](std::size_t i) {
                if (!stalledDevices.count(files[i]->stamp.device))
                    return false;
                ++progress.stalledSkipped;
                return true;
            },
            options_.openFile,
            [&](std::size_t i, const OpenResult& result) {
                if (result.status == OpenStatus::opened)
                    opened[i].fd = result.fd;
                else if (opened[i].waited)
                    strike(files[i]->stamp.device); // before the next file of its device is tried
            });
        (void)results;
        return opened;
    };
    auto closeAll = [](const std::vector<Opened>& opened) {
        for (const Opened& o : opened)
            if (o.fd >= 0)
                ::close(o.fd);
    };
    // Waits for the workers, reporting the bytes read meanwhile.
    auto waitForWorkers = [&] {
        while (!workers.waitIdleFor(kReportEvery))
            refresh(true);
    };
    // The file behind `fd` is still the stamped one; absent when not.
    auto holesOf = [](int fd, const FileStamp& stamp) -> std::optional<bool> {
        struct stat identity {};
        if (::fstat(fd, &identity) != 0 || identity.st_dev != stamp.device || identity.st_ino != stamp.inode)
            return std::nullopt;
        return static_cast<std::int64_t>(identity.st_blocks) * 512 < static_cast<std::int64_t>(identity.st_size);
    };

    const std::string home = platform::homeFolder();
    const platform::ProgramPlaces programPlaces =
        platform::ProgramPlaces::ofInstalledApps(platform::RegistryLocations::fromEnvironment(), home);
    // Other programs' data and the user's stores, judged on this thread.
    AppDataAndStores whose(AppDataPlaces::fromEnvironment());
    std::vector<DuplicateGroup> groups;
    ShareableFolders shareable;
    // `links` holds each copy's link count, in the order of `pairs`.
    auto addGroup = [&](std::string id, std::int64_t size, std::vector<std::pair<const FileNode*, FileStamp>> pairs,
                        const std::vector<std::uint32_t>& links, const ContentSigns& signs) {
        DuplicateGroup group;
        group.id = std::move(id);
        group.size = size;
        group.files = fillCloneInfo(pairs, &shareable);
        for (std::size_t i = 0; i < group.files.size(); ++i) {
            DuplicateFile& f = group.files[i];
            f.insideProgramFolder = programPlaces.holds(f.path);
            f.programCodeContent = signs.programCode;
            const HeldBack held = whose.file(f.path, &signs.store);
            f.otherProgramsData = held.otherProgramsData;
            f.partOfStore = held.store.has_value();
            f.links = std::max<std::uint32_t>(links[i], 1);
        }
        if (auto keeper = suggestKeeper(group.files))
            group.files[*keeper].isKeeper = true;
        group.risk = risk(group.files, home);
        groups.push_back(std::move(group));
    };

    using Bucket = std::pair<const std::int64_t, std::vector<Candidate>>;
    auto nextBucket = buckets.begin();
    while (nextBucket != buckets.end()) {
        if (cancelled())
            return groups;
        // Neighbouring buckets are read together, so the workers stay busy
        // when every bucket holds only two small files; each is still judged
        // on its own, in order.
        std::vector<const Bucket*> batch;
        std::size_t files = 0;
        while (nextBucket != buckets.end() && files < kBatchFiles) {
            batch.push_back(&*nextBucket);
            files += nextBucket->second.size();
            ++nextBucket;
        }

        // A first look at the buckets too large to compare side by side:
        // the first and last few KiB of each file, so that files of one
        // length that differ anywhere near either end part at once. This
        // only sorts; sameness is decided by the full comparison below.
        struct Look {
            std::size_t bucket;
            std::vector<std::size_t> members; // indices into the bucket
        };
        std::vector<Look> lists; // what is compared in full, in bucket order
        {
            std::vector<const Candidate*> toSample;
            for (const Bucket* bucket : batch)
                if (bucket->second.size() > kCompareAtOnce)
                    for (const Candidate& c : bucket->second)
                        toSample.push_back(&c);
            std::vector<std::optional<std::uint64_t>> prints(toSample.size());
            // A slice at a time, so that open descriptors stay few.
            for (std::size_t from = 0; from < toSample.size(); from += kOpenSlice) {
                const std::vector<const Candidate*> slice(
                    toSample.begin() + static_cast<std::ptrdiff_t>(from),
                    toSample.begin() + static_cast<std::ptrdiff_t>(std::min(from + kOpenSlice, toSample.size())));
                const std::vector<Opened> opened = openAll(slice);
                if (cancelled()) {
                    closeAll(opened);
                    workers.waitIdle();
                    return groups;
                }
                for (std::size_t first = 0; first < slice.size(); first += kLookTaskFiles) {
                    const std::size_t last = std::min(first + kLookTaskFiles, slice.size());
                    std::vector<std::pair<std::size_t, int>> task; // (index in toSample, descriptor)
                    for (std::size_t i = first; i < last; ++i)
                        if (opened[i].fd >= 0)
                            task.emplace_back(from + i, opened[i].fd);
                    if (task.empty())
                        continue;
                    workers.submit([&prints, &counters, &toSample, task = std::move(task)] {
                        for (const auto& [i, fd] : task) {
                            prints[i] = sampleOf(fd, toSample[i]->stamp.size, counters.bytesRead);
                            ::close(fd);
                        }
                    });
                }
            }
            if (!toSample.empty()) {
                waitForWorkers();
                if (cancelled())
                    return groups;
                for (const auto& p : prints)
                    hashedHere += p ? 1 : 0;
            }
            std::size_t at = 0;
            for (std::size_t b = 0; b < batch.size(); ++b) {
                const auto& nodes = batch[b]->second;
                if (nodes.size() <= kCompareAtOnce) {
                    Look all{b, {}};
                    for (std::size_t i = 0; i < nodes.size(); ++i)
                        all.members.push_back(i);
                    lists.push_back(std::move(all));
                    continue;
                }
                // Sorted by fingerprint, then by position: one list per
                // fingerprint that two files or more share.
                std::vector<std::pair<std::uint64_t, std::size_t>> byPrint;
                byPrint.reserve(nodes.size());
                for (std::size_t i = 0; i < nodes.size(); ++i, ++at)
                    if (prints[at])
                        byPrint.emplace_back(*prints[at], i);
                std::sort(byPrint.begin(), byPrint.end());
                for (std::size_t from = 0; from < byPrint.size();) {
                    std::size_t to = from + 1;
                    while (to < byPrint.size() && byPrint[to].first == byPrint[from].first)
                        ++to;
                    if (to - from >= 2) {
                        Look same{b, {}};
                        for (std::size_t k = from; k < to; ++k)
                            same.members.push_back(byPrint[k].second);
                        lists.push_back(std::move(same));
                    }
                    from = to;
                }
            }
        }
        refresh(true);

        // The full comparison. A list of a few files is read side by side,
        // byte for byte; a longer one (many files alike in their first and
        // last bytes) is digested whole, file by file, with SHA-256.
        struct Result {
            std::vector<int> sets;                        // per member: its set, or -1
            std::vector<std::string> digests;             // long lists: per member
            std::vector<ContentSigns> signs;              // long lists: per member, what its first bytes say
            std::vector<std::string> setNames;            // short lists: per set
            std::vector<ContentSigns> setSigns;           // short lists: per set
            std::vector<std::optional<FileStamp>> stamps; // per member, after reading
        };
        std::vector<Result> results(lists.size());
        for (std::size_t l = 0; l < lists.size(); ++l) {
            results[l].sets.assign(lists[l].members.size(), -1);
            results[l].stamps.resize(lists[l].members.size());
            if (lists[l].members.size() > kCompareAtOnce) {
                results[l].digests.resize(lists[l].members.size());
                results[l].signs.resize(lists[l].members.size());
            }
        }
        // Opened a slice at a time; a task reads a few short lists, or a few
        // files of a long one.
        std::vector<std::pair<std::size_t, std::size_t>> struckLater; // (list, member) opened after a wait
        // Pieces of at most kOpenSlice files: several short lists, or a part
        // of a long one.
        struct Piece {
            std::size_t list;
            std::size_t from, to; // members [from, to)
        };
        std::vector<std::vector<Piece>> slices(1);
        std::size_t sliceFiles = 0;
        for (std::size_t l = 0; l < lists.size(); ++l) {
            const std::size_t count = lists[l].members.size();
            for (std::size_t from = 0; from < count; from += kOpenSlice) {
                const std::size_t to = count <= kCompareAtOnce ? count : std::min(count, from + kOpenSlice);
                if (sliceFiles > 0 && sliceFiles + (to - from) > kOpenSlice) {
                    slices.emplace_back();
                    sliceFiles = 0;
                }
                slices.back().push_back({l, from, to});
                sliceFiles += to - from;
            }
        }
        for (const std::vector<Piece>& pieces : slices) {
            std::vector<const Candidate*> toOpen;
            for (const Piece& piece : pieces)
                for (std::size_t i = piece.from; i < piece.to; ++i)
                    toOpen.push_back(&batch[lists[piece.list].bucket]->second[lists[piece.list].members[i]]);
            if (toOpen.empty())
                continue;
            const std::vector<Opened> opened = openAll(toOpen);
            if (cancelled()) {
                closeAll(opened);
                workers.waitIdle();
                return groups;
            }
            std::function<void()> pending; // short lists gathered into one task
            std::size_t pendingFiles = 0;
            auto flush = [&] {
                if (pending)
                    workers.submit(std::move(pending));
                pending = nullptr;
                pendingFiles = 0;
            };
            std::size_t at = 0;
            for (const Piece& piece : pieces) {
                const std::size_t l = piece.list;
                const Look& look = lists[l];
                const std::int64_t size = batch[look.bucket]->first;
                std::vector<const Candidate*> members;
                std::vector<int> fds;
                for (std::size_t i = piece.from; i < piece.to; ++i, ++at) {
                    members.push_back(toOpen[at]);
                    fds.push_back(opened[at].fd);
                    if (opened[at].fd >= 0 && opened[at].waited)
                        struckLater.emplace_back(l, i);
                }
                Result& result = results[l];
                if (members.size() <= kCompareAtOnce) {
                    // Only the first look of a bucket compared here counts as one.
                    const bool firstLook = batch[look.bucket]->second.size() <= kCompareAtOnce;
                    auto one = [&result, &counters, &cancelled, members = std::move(members), fds = std::move(fds),
                                size, firstLook] {
                        compareList(members, fds, size, cancelled, counters, firstLook, result.sets, result.setNames,
                                    result.setSigns, result.stamps);
                    };
                    pendingFiles += look.members.size();
                    pending = pending ? std::function<void()>([before = std::move(pending), one = std::move(one)] {
                        before();
                        one();
                    })
                                      : std::function<void()>(std::move(one));
                    if (pendingFiles >= kTaskFiles)
                        flush();
                    continue;
                }
                const std::size_t base = piece.from; // member index of members[0]
                for (std::size_t first = 0; first < members.size(); first += kTaskFiles) {
                    const std::size_t last = std::min(first + kTaskFiles, members.size());
                    workers.submit([&result, &counters, &cancelled, members, fds, first, last, base, holesOf] {
                        for (std::size_t i = first; i < last; ++i) {
                            if (fds[i] < 0)
                                continue;
                            const std::optional<bool> holes = holesOf(fds[i], members[i]->stamp);
                            if (!holes) {
                                ::close(fds[i]);
                                continue;
                            }
                            // The first bytes, which the digest reads next anyway.
                            result.signs[base + i] = contentSigns(fds[i]);
                            auto digest = digestOpened(StampedFile{fds[i], members[i]->stamp, *holes}, members[i]->path,
                                                       kFirstStageBytes, true, cancelled, &counters.bytesRead);
                            if (digest) {
                                result.digests[base + i] = std::move(digest->digest);
                                result.stamps[base + i] = digest->stamp;
                            }
                        }
                    });
                }
            }
            flush();
        }
        waitForWorkers();
        // A slow open whose file then could not be read counts as well.
        for (const auto& [l, i] : struckLater)
            if (!results[l].stamps[i])
                strike(batch[lists[l].bucket]->second[lists[l].members[i]].stamp.device);
        if (cancelled())
            return groups;

        // Judged bucket by bucket, in order, as if each had been read alone.
        std::size_t l = 0;
        for (std::size_t b = 0; b < batch.size(); ++b) {
            const auto& [size, nodes] = *batch[b];
            progress.bytesSettled += size * static_cast<std::int64_t>(nodes.size());
            for (; l < lists.size() && lists[l].bucket == b; ++l) {
                const Look& look = lists[l];
                const Result& result = results[l];
                struct Found {
                    std::vector<std::pair<const FileNode*, FileStamp>> pairs;
                    std::vector<std::uint32_t> links;
                    ContentSigns signs;
                };
                if (!result.digests.empty()) {
                    std::map<std::string, Found> full;
                    for (std::size_t i = 0; i < look.members.size(); ++i)
                        if (result.stamps[i]) {
                            const Candidate& c = nodes[look.members[i]];
                            Found& found = full[result.digests[i]];
                            found.pairs.emplace_back(c.node, *result.stamps[i]);
                            found.links.push_back(c.links);
                            found.signs.add(result.signs[i]);
                        }
                    for (auto& [digest, found] : full)
                        if (found.pairs.size() >= 2)
                            addGroup(digest, size, std::move(found.pairs), found.links, found.signs);
                    continue;
                }
                std::vector<Found> sets(result.setNames.size());
                for (std::size_t i = 0; i < look.members.size(); ++i)
                    if (result.sets[i] >= 0 && result.stamps[i]) {
                        const Candidate& c = nodes[look.members[i]];
                        Found& found = sets[static_cast<std::size_t>(result.sets[i])];
                        found.pairs.emplace_back(c.node, *result.stamps[i]);
                        found.links.push_back(c.links);
                    }
                for (std::size_t s = 0; s < sets.size(); ++s)
                    if (sets[s].pairs.size() >= 2)
                        addGroup(result.setNames[s], size, std::move(sets[s].pairs), sets[s].links, result.setSigns[s]);
            }
        }
        refresh(true);
    }

    progress.phase = "Done";
    progress.waitingOnSystem = false;
    progress.bytesSettled = progress.bytesTotal;
    report(progress);
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.reclaimableBytes() > b.reclaimableBytes();
    });
    return groups;
}

} // namespace corvalinth
