#include "cleanup/duplicates/duplicate_finder.h"

#include "cleanup/duplicates/digest_workers.h"
#include "cleanup/duplicates/duplicate_places.h"
#include "platform/session_services.h"
#include "storage/trash/owner_check.h"
#include "platform/xdg_paths.h"

#include <algorithm>
#include <map>
#include <pthread.h>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace corvalinth {

namespace {

constexpr std::size_t kFinderStack = 1'048'576;
constexpr std::size_t kSizeTableReserve = 65'536;
constexpr std::int64_t kPrefilterDivisor = 8;
// Candidates digested in one go at least, when buckets are small.
constexpr std::size_t kBatchFiles = 64;

struct LinkIDHash {
    std::size_t operator()(const DuplicateFinder::LinkID& id) const
    {
        return std::hash<std::uint64_t>()(id.device * 0x9E3779B97F4A7C15ull ^ id.inode);
    }
};

struct Candidate {
    const FileNode* node;
    std::uint64_t device;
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

std::future<std::vector<DuplicateGroup>> DuplicateFinder::find(std::shared_ptr<FileTree> tree,
                                                               const FileNode* root, std::int64_t minimumSize,
                                                               ProgressCallback progress)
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

    // Applies the filters every candidate passes; fills `st` on success.
    auto examine = [&](const FileNode* file, struct stat& st, std::string& path, bool count) {
        path.clear();
        if (!appManaged.empty()) {
            path = file->path();
            for (const std::string& prefix : appManaged)
                if (startsWith(path, prefix)) {
                    if (count && file->size() >= bound)
                        ++progress.appDataSkipped;
                    return false;
                }
        }
        if (!(file->holdsMoreThanItOccupies() || file->size() == 0 || file->size() >= bound))
            return false;
        if (path.empty())
            path = file->path();
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        return st.st_size >= minimumSize;
    };

    // First walk: count logical sizes.
    std::unordered_map<std::int64_t, std::int64_t> sizeCounts;
    sizeCounts.reserve(kSizeTableReserve);
    std::string path;
    struct stat st {};
    if (!walk([&](const FileNode* file) {
            if (examine(file, st, path, true))
                ++sizeCounts[st.st_size];
        }))
        return {};

    std::unordered_set<std::int64_t> candidateSizes;
    for (const auto& [size, count] : sizeCounts)
        if (count >= 2)
            candidateSizes.insert(size);
    sizeCounts.clear();
    if (candidateSizes.empty()) {
        progress.phase = "Done";
        report(progress);
        return {};
    }

    // Second walk: fill buckets of candidate sizes.
    const std::string standardRoot = standardized(rootPath);
    std::map<std::int64_t, std::vector<const FileNode*>, std::greater<>> buckets;
    if (!walk([&](const FileNode* file) {
            if (!examine(file, st, path, false) || !candidateSizes.count(st.st_size))
                return;
            const std::string standardFile = standardized(path);
            const bool inside = (standardRoot == "/" && startsWith(standardFile, "/")) ||
                                standardFile == standardRoot || startsWith(standardFile, standardRoot + "/");
            if (inside)
                buckets[st.st_size].push_back(file);
        }))
        return {};

    // Fold hard links: of several names of one file only the first stays.
    std::map<std::int64_t, std::vector<Candidate>, std::greater<>> folded;
    for (const auto& [size, nodes] : buckets) {
        std::unordered_set<LinkID, LinkIDHash> seen;
        std::vector<Candidate> kept;
        for (const FileNode* node : nodes) {
            if (::lstat(node->path().c_str(), &st) != 0)
                continue;
            if (st.st_nlink >= 2 && !seen.insert(LinkID{st.st_dev, st.st_ino}).second)
                continue;
            kept.push_back(Candidate{node, st.st_dev});
        }
        if (kept.size() >= 2)
            folded.emplace(size, std::move(kept));
    }
    buckets.clear();

    progress.phase = "Comparing";
    for (const auto& [size, nodes] : folded) {
        progress.total += static_cast<std::int64_t>(nodes.size());
        progress.bytesTotal += size * static_cast<std::int64_t>(nodes.size());
    }
    report(progress);

    // A device whose opens keep timing out (a hung network mount) is given up
    // after a few strikes instead of costing the full time-out per file.
    std::unordered_map<std::uint64_t, int> strikes;
    std::unordered_set<std::uint64_t> stalledDevices;
    bool waitingMark = false;
    const WaitCallback onWait = [&](bool waiting) {
        if (waiting)
            waitingMark = true;
        progress.waitingOnSystem = waiting;
        report(progress);
    };
    auto strike = [&](std::uint64_t device) {
        ++progress.stalledSkipped;
        if (++strikes[device] >= options_.strikesBeforeDeviceStalls && stalledDevices.insert(device).second)
            ++progress.stalledDevices;
    };

    // Digests a batch of candidates, several files at once: this thread
    // opens them one after another in order (so the waiting notice and the
    // give-up rules work file by file, device by device, as before) and the
    // digest workers read them. The results come back in the batch's order,
    // for the caller to judge exactly as if they had been read one by one.
    DigestWorkers workers(DigestWorkers::defaultCount());
    struct Outcome {
        std::optional<ContentDigest> digest;
        bool opened = false;
        bool waited = false;
    };
    auto digestAll = [&](const std::vector<Candidate>& batch, bool whole) {
        std::vector<Outcome> outcomes(batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const Candidate& c = batch[i];
            if (stalledDevices.count(c.device)) {
                ++progress.stalledSkipped;
                continue;
            }
            if (cancelled())
                break; // the rest would only fail too
            waitingMark = false;
            std::string path = c.node->path();
            auto file = openStamped(path, options_.openTimeout, cancelled, onWait, options_.openFile);
            outcomes[i].waited = waitingMark;
            if (!file) {
                if (waitingMark)
                    strike(c.device);
                continue;
            }
            outcomes[i].opened = true;
            workers.submit([&outcomes, i, file = *file, path = std::move(path), whole, &cancelled] {
                outcomes[i].digest = digestOpened(file, path, kFirstStageBytes, whole, cancelled);
            });
        }
        workers.waitIdle();
        // A slow open whose file then could not be read counts as well.
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (outcomes[i].opened && outcomes[i].waited && !outcomes[i].digest)
                strike(batch[i].device);
        return outcomes;
    };

    const std::string home = platform::homeFolder();
    std::vector<DuplicateGroup> groups;
    using Bucket = std::pair<const std::int64_t, std::vector<Candidate>>;
    auto nextBucket = folded.begin();
    while (nextBucket != folded.end()) {
        if (cancelled())
            return groups;
        // Neighbouring buckets are digested together, so the workers stay busy
        // when every bucket holds only two small files; each bucket is still
        // judged on its own, in order, as if it had been read alone.
        std::vector<const Bucket*> batch;
        std::vector<Candidate> firstInput;
        while (nextBucket != folded.end() && firstInput.size() < kBatchFiles) {
            batch.push_back(&*nextBucket);
            firstInput.insert(firstInput.end(), nextBucket->second.begin(), nextBucket->second.end());
            ++nextBucket;
        }

        // First stage: the first 128 KiB.
        const std::vector<Outcome> first = digestAll(firstInput, false);
        std::vector<std::map<std::string, std::vector<Candidate>>> firstStages(batch.size());
        std::vector<Candidate> second;
        std::size_t at = 0;
        for (std::size_t b = 0; b < batch.size(); ++b) {
            const auto& [size, nodes] = *batch[b];
            if (b > 0 && cancelled())
                return groups;
            auto& firstStage = firstStages[b];
            for (std::size_t i = 0; i < nodes.size(); ++i, ++at) {
                if (first[at].digest) {
                    firstStage[first[at].digest->digest].push_back(nodes[i]);
                    ++progress.hashed;
                    progress.bytesRead += std::min(size, kFirstStageBytes);
                    if (progress.hashed % kProgressEvery == 0)
                        report(progress);
                } else if (cancelled()) {
                    return groups;
                }
            }
            std::int64_t matched = 0;
            for (const auto& [digest, list] : firstStage)
                if (list.size() >= 2)
                    matched += static_cast<std::int64_t>(list.size());
            progress.bytesSettled += (static_cast<std::int64_t>(nodes.size()) - matched) * size;
            for (const auto& [firstDigest, list] : firstStage)
                if (list.size() >= 2)
                    second.insert(second.end(), list.begin(), list.end());
        }
        if (second.empty())
            continue;
        if (cancelled())
            return groups;

        // Second stage: the whole content of every matching list of the
        // batch, read together.
        const std::vector<Outcome> whole = digestAll(second, true);
        std::size_t next = 0;
        for (std::size_t b = 0; b < batch.size(); ++b) {
            const std::int64_t size = batch[b]->first;
            for (const auto& [firstDigest, list] : firstStages[b]) {
                if (list.size() < 2)
                    continue;
                if (cancelled())
                    return groups;
                std::map<std::string, std::vector<std::pair<const FileNode*, FileStamp>>> full;
                for (const Candidate& c : list) {
                    const Outcome& outcome = whole[next++];
                    if (outcome.digest) {
                        full[outcome.digest->digest].emplace_back(c.node, outcome.digest->stamp);
                        progress.bytesRead += size;
                    } else if (cancelled()) {
                        return groups;
                    }
                    progress.bytesSettled += size;
                    report(progress);
                }
                report(progress);
                for (auto& [digest, pairs] : full) {
                    if (pairs.size() < 2)
                        continue;
                    DuplicateGroup group;
                    group.id = digest;
                    group.size = size;
                    group.files = fillCloneInfo(pairs);
                    if (auto keeper = suggestKeeper(group.files))
                        group.files[*keeper].isKeeper = true;
                    group.risk = risk(group.files, home);
                    groups.push_back(std::move(group));
                }
            }
        }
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
