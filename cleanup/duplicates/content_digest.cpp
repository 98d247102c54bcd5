#include "cleanup/duplicates/duplicate_finder.h"

#include "cleanup/duplicates/file_extents.h"

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <string_view>
#include <vector>

namespace corvalinth {

namespace {

constexpr std::size_t kOpenerStack = 65'536;
constexpr auto kWaitStep = std::chrono::milliseconds(200);
// An open usually answers within microseconds: checking a few times before
// sleeping saves two thread wake-ups per file, which cost more than
// digesting a small file's first 128 KiB.
constexpr int kSpinChecks = 200;

// Shared by the waiting side and one opener thread. `fd` is -2 while the open
// runs, -1 when it failed, else the descriptor. Whichever side takes the lock
// first after the open returned or the wait gave up decides the outcome.
struct Box {
    std::mutex lock;
    std::condition_variable signal;
    int fd = -2;
    bool abandoned = false;
    std::atomic<bool> answered{false};
};

struct OpenerJob {
    std::shared_ptr<Box> box;
    DuplicateFinder::OpenFunction openFile;
    std::string path;
};

// Hands the descriptor to the waiting side, or closes it when that side has
// already given up. Returns false in that case.
bool handOver(OpenerJob& job, int fd)
{
    std::unique_lock<std::mutex> guard(job.box->lock);
    if (job.box->abandoned) {
        guard.unlock();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    job.box->fd = fd < 0 ? -1 : fd;
    job.box->answered.store(true, std::memory_order_release);
    guard.unlock();
    job.box->signal.notify_one();
    return true;
}

// An opener whose open returned in time parks for a moment and takes the
// next open instead of ending: starting a thread for every file costs more
// than reading a small file does. One whose open was abandoned never comes
// back; the next open gets a fresh thread.
struct Opener {
    std::mutex lock;
    std::condition_variable wake;
    std::unique_ptr<OpenerJob> job;
};

struct ParkedOpeners {
    std::mutex lock;
    std::vector<std::shared_ptr<Opener>> openers;
};

ParkedOpeners& parked();

// A forked child has none of the parent's threads: it must not hand an open
// to an opener that only exists in the parent. The forgotten entries are
// leaked on purpose (their locks may be in any state in the child).
void forgetParkedOpenersInChild()
{
    auto* orphans = new std::vector<std::shared_ptr<Opener>>();
    orphans->swap(parked().openers);
    parked().lock.unlock();
}

ParkedOpeners& parked()
{
    // Never destroyed: parked threads may still look at it while the
    // process exits.
    static auto* pool = [] {
        auto* p = new ParkedOpeners;
        pthread_atfork([] { parked().lock.lock(); }, [] { parked().lock.unlock(); }, forgetParkedOpenersInChild);
        return p;
    }();
    return *pool;
}

constexpr auto kParkFor = std::chrono::seconds(2);

void* runOpener(void* argument)
{
    std::shared_ptr<Opener> self = *static_cast<std::shared_ptr<Opener>*>(argument);
    delete static_cast<std::shared_ptr<Opener>*>(argument);
    for (;;) {
        std::unique_ptr<OpenerJob> job;
        {
            std::unique_lock<std::mutex> guard(self->lock);
            self->wake.wait_for(guard, kParkFor, [&] { return self->job != nullptr; });
            job = std::move(self->job);
        }
        if (!job) {
            {
                std::lock_guard<std::mutex> guard(parked().lock);
                auto& list = parked().openers;
                auto at = std::find(list.begin(), list.end(), self);
                if (at != list.end()) {
                    list.erase(at);
                    return nullptr; // nobody needed it
                }
            }
            // A caller took this opener just now; its job is on the way.
            std::unique_lock<std::mutex> guard(self->lock);
            self->wake.wait(guard, [&] { return self->job != nullptr; });
            job = std::move(self->job);
        }
        const int fd = job->openFile(job->path);
        if (!handOver(*job, fd))
            return nullptr;
        job.reset();
        std::lock_guard<std::mutex> guard(parked().lock);
        parked().openers.push_back(self);
    }
}

bool startOpener(std::unique_ptr<OpenerJob> job)
{
    std::shared_ptr<Opener> opener;
    {
        std::lock_guard<std::mutex> guard(parked().lock);
        if (!parked().openers.empty()) {
            opener = std::move(parked().openers.back());
            parked().openers.pop_back();
        }
    }
    if (opener) {
        {
            std::lock_guard<std::mutex> guard(opener->lock);
            opener->job = std::move(job);
        }
        opener->wake.notify_one();
        return true;
    }
    opener = std::make_shared<Opener>();
    opener->job = std::move(job);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, kOpenerStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* argument = new std::shared_ptr<Opener>(opener);
    pthread_t thread;
    const int result = pthread_create(&thread, &attributes, runOpener, argument);
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        delete argument;
        return false;
    }
    return true;
}

// A list of paths opened one after another by one opener thread. `done`
// paths are settled from the start; `startedAt` is when the open of path
// `done` began. Both change together, under the lock.
struct Turn {
    std::mutex lock;
    std::condition_variable signal;
    std::vector<std::string> paths;
    std::vector<int> fds; // -2 while pending, -1 failed, else the descriptor
    std::size_t done = 0;
    std::chrono::steady_clock::time_point startedAt;
    bool abandoned = false; // the waiting side gave up: close what arrives
    DuplicateFinder::OpenFunction openFile;
    bool inFolders = false; // the plain open, relative to each path's folder
};

// A turn's thread, once its list is opened, parks for a moment and takes
// the next list instead of ending (one thread for a whole search, not one
// per list). One whose open was abandoned never comes back.
struct TurnRunner {
    std::mutex lock;
    std::condition_variable wake;
    std::shared_ptr<Turn> turn;
};

struct ParkedRunners {
    std::mutex lock;
    std::vector<std::shared_ptr<TurnRunner>> runners;
};

ParkedRunners& parkedRunners()
{
    // Never destroyed, as the parked openers above; a forked child forgets
    // the parent's runners (they do not exist there).
    static auto* pool = [] {
        auto* p = new ParkedRunners;
        pthread_atfork([] { parkedRunners().lock.lock(); }, [] { parkedRunners().lock.unlock(); },
                       [] {
                           auto* orphans = new std::vector<std::shared_ptr<TurnRunner>>();
                           orphans->swap(parkedRunners().runners);
                           parkedRunners().lock.unlock();
                       });
        return p;
    }();
    return *pool;
}

int openReadOnlyAt(int folder, const char* name)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::openat(folder, name, flags | O_NOATIME);
    // O_NOATIME is only allowed on files we own (or with CAP_FOWNER).
    if (fd < 0 && errno == EPERM)
        fd = ::openat(folder, name, flags);
    return fd;
}

// Opens files relative to their folder, kept open while consecutive paths
// share it: the kernel then walks only each file's own name, not every
// folder above it again (most of an open's cost for a small file). The
// folder is the one its path names when its first file is opened.
class FolderOpener {
public:
    FolderOpener() = default;
    FolderOpener(const FolderOpener&) = delete;
    FolderOpener& operator=(const FolderOpener&) = delete;
    ~FolderOpener()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int open(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
            return DuplicateFinder::openReadOnly(path);
        const std::string_view folder(path.data(), slash);
        if (fd_ < 0 || folder != folder_) {
            if (fd_ >= 0)
                ::close(fd_);
            folder_.assign(folder);
            fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd_ < 0)
            return DuplicateFinder::openReadOnly(path);
        return openReadOnlyAt(fd_, path.c_str() + slash + 1);
    }

private:
    std::string folder_;
    int fd_ = -1;
};

// Opens the turn's paths in order; false when the waiting side gave up.
bool openTurn(Turn& turn)
{
    FolderOpener folders;
    for (std::size_t i = 0; i < turn.paths.size(); ++i) {
        const int fd = turn.inFolders ? folders.open(turn.paths[i]) : turn.openFile(turn.paths[i]);
        std::unique_lock<std::mutex> guard(turn.lock);
        if (turn.abandoned) {
            guard.unlock();
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        turn.fds[i] = fd < 0 ? -1 : fd;
        turn.done = i + 1;
        turn.startedAt = std::chrono::steady_clock::now();
        if (turn.done == turn.paths.size()) {
            guard.unlock();
            turn.signal.notify_one();
        }
    }
    return true;
}

void* runTurns(void* argument)
{
    std::shared_ptr<TurnRunner> self = *static_cast<std::shared_ptr<TurnRunner>*>(argument);
    delete static_cast<std::shared_ptr<TurnRunner>*>(argument);
    for (;;) {
        std::shared_ptr<Turn> turn;
        {
            std::unique_lock<std::mutex> guard(self->lock);
            self->wake.wait_for(guard, kParkFor, [&] { return self->turn != nullptr; });
            turn = std::move(self->turn);
        }
        if (!turn) {
            {
                std::lock_guard<std::mutex> guard(parkedRunners().lock);
                auto& list = parkedRunners().runners;
                auto at = std::find(list.begin(), list.end(), self);
                if (at != list.end()) {
                    list.erase(at);
                    return nullptr; // nobody needed it
                }
            }
            // Taken just now: its turn is on the way.
            std::unique_lock<std::mutex> guard(self->lock);
            self->wake.wait(guard, [&] { return self->turn != nullptr; });
            turn = std::move(self->turn);
        }
        if (!openTurn(*turn))
            return nullptr;
        turn.reset();
        std::lock_guard<std::mutex> guard(parkedRunners().lock);
        parkedRunners().runners.push_back(self);
    }
}

bool startTurn(const std::shared_ptr<Turn>& turn)
{
    std::shared_ptr<TurnRunner> runner;
    {
        std::lock_guard<std::mutex> guard(parkedRunners().lock);
        if (!parkedRunners().runners.empty()) {
            runner = std::move(parkedRunners().runners.back());
            parkedRunners().runners.pop_back();
        }
    }
    if (runner) {
        {
            std::lock_guard<std::mutex> guard(runner->lock);
            runner->turn = turn;
        }
        runner->wake.notify_one();
        return true;
    }
    runner = std::make_shared<TurnRunner>();
    runner->turn = turn;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, kOpenerStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* argument = new std::shared_ptr<TurnRunner>(runner);
    pthread_t thread;
    const int result = pthread_create(&thread, &attributes, runTurns, argument);
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        delete argument;
        return false;
    }
    return true;
}

const EVP_MD* sha256()
{
    // Fetched once: an implicit fetch on every digest costs more than a
    // first-stage read of a small file.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
};

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

int DuplicateFinder::openReadOnly(const std::string& path)
{
    return openReadOnlyAt(AT_FDCWD, path.c_str());
}

DuplicateFinder::OpenResult DuplicateFinder::openForReading(const std::string& path, double timeout, double slowAfter,
                                                            const CancelQuery& isCancelled, const WaitCallback& onWait,
                                                            const OpenFunction& openFile)
{
    auto box = std::make_shared<Box>();
    auto job = std::make_unique<OpenerJob>();
    job->box = box;
    job->openFile = openFile ? openFile : OpenFunction(&DuplicateFinder::openReadOnly);
    job->path = path;
    if (!startOpener(std::move(job)))
        return {OpenStatus::failed, -1};

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int spin = 0; spin < kSpinChecks && !box->answered.load(std::memory_order_acquire); ++spin)
        sched_yield();
    bool noticed = false;
    int fd = -2;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(box->lock);
            box->signal.wait_for(guard, kWaitStep, [&] { return box->fd != -2; });
            fd = box->fd;
        }
        if (fd != -2)
            break;
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        if (waited >= slowAfter && !noticed) {
            noticed = true;
            if (onWait)
                onWait(true);
        }
        if (waited >= timeout || (isCancelled && isCancelled())) {
            {
                std::lock_guard<std::mutex> guard(box->lock);
                fd = box->fd;
                if (fd == -2)
                    box->abandoned = true;
            }
            if (fd == -2) {
                if (noticed && onWait)
                    onWait(false);
                return {OpenStatus::abandoned, -1};
            }
            break; // the descriptor arrived just in time
        }
    }
    if (noticed && onWait)
        onWait(false);
    if (fd < 0)
        return {OpenStatus::failed, -1};
    return {OpenStatus::opened, fd};
}

std::vector<DuplicateFinder::OpenResult>
DuplicateFinder::openInTurn(const std::vector<std::string>& paths, double timeout, double slowAfter,
                            const CancelQuery& isCancelled, const WaitAtCallback& onWait, const SkipQuery& skip,
                            const OpenFunction& openFile, const SettledCallback& onSettled)
{
    using Clock = std::chrono::steady_clock;
    std::vector<OpenResult> results(paths.size());
    std::size_t next = 0;
    while (next < paths.size()) {
        if (isCancelled && isCancelled())
            break;
        std::vector<std::size_t> indices;
        for (std::size_t i = next; i < paths.size(); ++i)
            if (!skip || !skip(i))
                indices.push_back(i);
        if (indices.empty())
            break;
        auto turn = std::make_shared<Turn>();
        for (std::size_t i : indices)
            turn->paths.push_back(paths[i]);
        turn->fds.assign(indices.size(), -2);
        turn->openFile = openFile;
        turn->inFolders = !openFile;
        turn->startedAt = Clock::now();
        if (!startTurn(turn))
            break;

        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t noticed = kNone;        // the position whose wait was reported
        std::size_t settled = 0;            // positions whose results were taken
        std::size_t told = 0;               // positions handed to onSettled
        auto take = [&](std::size_t upTo) { // under the turn's lock
            for (; settled < upTo; ++settled) {
                const int fd = turn->fds[settled];
                results[indices[settled]] = fd >= 0 ? OpenResult{OpenStatus::opened, fd} : OpenResult{};
            }
        };
        auto tell = [&](std::size_t upTo) { // outside the lock, in order
            for (; told < upTo; ++told)
                if (onSettled)
                    onSettled(indices[told], results[indices[told]]);
        };
        next = paths.size();
        for (;;) {
            std::size_t done = 0;
            Clock::time_point started;
            {
                std::unique_lock<std::mutex> guard(turn->lock);
                turn->signal.wait_for(guard, kWaitStep, [&] { return turn->done == turn->paths.size(); });
                done = turn->done;
                started = turn->startedAt;
                take(done);
            }
            if (noticed != kNone && done > noticed) {
                if (onWait)
                    onWait(indices[noticed], false);
                noticed = kNone;
            }
            tell(done);
            if (done == indices.size())
                break;
            const double waited = std::chrono::duration<double>(Clock::now() - started).count();
            if (waited >= slowAfter && noticed == kNone) {
                noticed = done;
                if (onWait)
                    onWait(indices[done], true);
            }
            const bool cancelled = isCancelled && isCancelled();
            if (waited >= timeout || cancelled) {
                bool gaveUp = false;
                {
                    std::lock_guard<std::mutex> guard(turn->lock);
                    take(turn->done);
                    if (turn->done == done) {
                        turn->abandoned = true; // its opener closes what it still gets
                        gaveUp = true;
                    }
                }
                if (!gaveUp)
                    continue; // it answered just now
                results[indices[done]] = {OpenStatus::abandoned, -1};
                if (noticed == done && onWait)
                    onWait(indices[done], false);
                tell(done + 1);
                next = cancelled ? paths.size() : indices[done] + 1;
                break;
            }
        }
    }
    return results;
}

std::optional<ContentDigest> DuplicateFinder::hash(const std::string& path, std::int64_t limit, bool whole,
                                                   double timeout, const CancelQuery& isCancelled,
                                                   const WaitCallback& onWait, const OpenFunction& openFile)
{
    auto file = openStamped(path, timeout, isCancelled, onWait, openFile);
    if (!file)
        return std::nullopt;
    return digestOpened(*file, path, limit, whole, isCancelled);
}

std::optional<DuplicateFinder::StampedFile> DuplicateFinder::openStamped(const std::string& path, double timeout,
                                                                         const CancelQuery& isCancelled,
                                                                         const WaitCallback& onWait,
                                                                         const OpenFunction& openFile)
{
    const std::optional<FileStamp> before = FileStamp::read(path);
    if (!before)
        return std::nullopt;
    const OpenResult opened = openForReading(path, timeout, kSlowAfter, isCancelled, onWait, openFile);
    if (opened.status != OpenStatus::opened)
        return std::nullopt;
    // The descriptor must be the stamped file, not one swapped in between
    // the stamp and the open.
    struct stat identity {};
    if (::fstat(opened.fd, &identity) != 0 || identity.st_dev != before->device || identity.st_ino != before->inode) {
        ::close(opened.fd);
        return std::nullopt;
    }
    const bool holes =
        static_cast<std::int64_t>(identity.st_blocks) * 512 < static_cast<std::int64_t>(identity.st_size);
    return StampedFile{opened.fd, *before, holes};
}

std::optional<ContentDigest> DuplicateFinder::digestOpened(StampedFile file, const std::string& path,
                                                           std::int64_t limit, bool whole,
                                                           const CancelQuery& isCancelled,
                                                           std::atomic<std::int64_t>* bytesRead)
{
    Descriptor descriptor{file.fd};
    const FileStamp* before = &file.stamp;

    std::int64_t wanted = whole ? std::numeric_limits<std::int64_t>::max() : limit;
    if (whole)
        posix_fadvise(descriptor.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    DigestContext digest;
    if (!digest.ctx || !sha256() || EVP_DigestInit_ex(digest.ctx, sha256(), nullptr) != 1)
        return std::nullopt;
    auto counted = [bytesRead](std::int64_t bytes) {
        if (bytesRead)
            bytesRead->fetch_add(bytes, std::memory_order_relaxed);
    };
    // One buffer per thread, reused: memory stays flat whatever the file size.
    thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadSize]);
    if (file.mayHaveHoles) {
        // Up to the length stamped; a file that grows meanwhile fails its
        // second stamp. Holes go in as zeros, straight from a zeroed buffer.
        static const std::unique_ptr<unsigned char[]> zeros(new unsigned char[kReadSize]());
        FileExtents extents(descriptor.fd, before->size, true);
        std::int64_t at = 0;
        const std::int64_t end = std::min(wanted, before->size);
        while (at < end) {
            if (isCancelled && isCancelled())
                return std::nullopt;
            const std::int64_t data = std::min(extents.nextData(at), end);
            const unsigned char* piece = nullptr;
            std::int64_t length = 0;
            if (data > at) {
                length = std::min(data - at, kReadSize);
                piece = zeros.get();
            } else {
                length = std::min({extents.dataEnd(at), end, at + kReadSize}) - at;
                if (!extents.read(at, static_cast<std::size_t>(length), buffer.get()))
                    return std::nullopt;
                piece = buffer.get();
            }
            if (EVP_DigestUpdate(digest.ctx, piece, static_cast<std::size_t>(length)) != 1)
                return std::nullopt;
            at += length;
            counted(length);
        }
    } else {
        while (wanted > 0) {
            if (isCancelled && isCancelled())
                return std::nullopt;
            const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(wanted, kReadSize));
            const ssize_t got = ::read(descriptor.fd, buffer.get(), chunk);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return std::nullopt;
            }
            if (got == 0)
                break;
            if (EVP_DigestUpdate(digest.ctx, buffer.get(), static_cast<std::size_t>(got)) != 1)
                return std::nullopt;
            wanted -= got;
            counted(got);
        }
    }
    unsigned char raw[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest.ctx, raw, &length) != 1)
        return std::nullopt;
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", raw[i]);
        hex.append(pair, 2);
    }

    const std::optional<FileStamp> after = FileStamp::read(path);
    if (!after || *after != *before)
        return std::nullopt;
    return ContentDigest{std::move(hex), file.stamp};
}

} // namespace corvalinth
