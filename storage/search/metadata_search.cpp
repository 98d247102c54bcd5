#include "storage/search/metadata_search.h"

#include "platform/path_text.h"
#include "platform/xdg_paths.h"
#include "storage/search/text_folding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace corvalinth {

namespace {

constexpr int kWalkers = 4;
// How often a waiting run asks whether its caller still wants the answer.
constexpr auto kCancelPoll = std::chrono::milliseconds(20);

std::atomic<double> budgetForTesting{0};

std::mutex hookLock;
std::function<void(const std::string&)> folderHook;

void callHook(const std::string& folder)
{
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard guard(hookLock);
        hook = folderHook;
    }
    if (hook)
        hook(folder);
}

using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> identityOf(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// Shared by the caller's side and the walking threads; the threads keep it
// alive after the answer was given, until each of them notices the stop.
struct Run {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> folders; // waiting to be read
    int reading = 0;                 // folders being read right now
    std::vector<std::string> found;
    bool stopped = false; // the answer was given; walkers leave
    bool full = false;
    std::atomic<bool> over{false}; // either of the two, read without the lock

    std::string home;   // where the walk starts; may itself be a link
    std::string needle; // folded
    std::size_t limit = 0;
    dev_t device = 0;
    std::set<Identity> leftOut; // the Trash and the program's own folders
};

// Reads one folder: records matching names, returns the subfolders to read.
std::vector<std::string> readFolder(Run& run, const std::string& folder)
{
    std::vector<std::string> subfolders;
    // Links are never followed below the home folder; the home folder itself
    // may be one (a home moved to another disk).
    const int noFollow = folder == run.home ? 0 : O_NOFOLLOW;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | noFollow | O_CLOEXEC);
    if (fd < 0)
        return subfolders;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return subfolders;
    }
    std::vector<std::string> matches;
    std::size_t entries = 0;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.') // ".", ".." and hidden entries
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        bool enter = false;
        if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isFolder = S_ISDIR(info.st_mode);
            if (isFolder && run.leftOut.contains({info.st_dev, info.st_ino}))
                continue;
            // A folder on another file system is listed but not entered.
            enter = isFolder && info.st_dev == run.device;
        }
        std::string path = platform::childPath(folder, name);
        if (text::folded(name).find(run.needle) != std::string::npos)
            matches.push_back(path);
        if (enter)
            subfolders.push_back(std::move(path));
        // A huge folder need not be read to its end once the answer is given.
        if (++entries % 256 == 0 && run.over.load(std::memory_order_relaxed))
            break;
    }
    ::closedir(dir);
    if (!matches.empty()) {
        std::lock_guard guard(run.lock);
        for (auto& path : matches) {
            if (run.found.size() >= run.limit)
                break;
            run.found.push_back(std::move(path));
        }
        if (run.found.size() >= run.limit) {
            run.full = true;
            run.over = true;
            run.changed.notify_all();
        }
    }
    return subfolders;
}

void walk(std::shared_ptr<Run> run)
{
    std::unique_lock guard(run->lock);
    for (;;) {
        run->changed.wait(guard,
                          [&] { return run->stopped || run->full || !run->folders.empty() || run->reading == 0; });
        if (run->stopped || run->full || run->folders.empty())
            break;
        std::string folder = std::move(run->folders.front());
        run->folders.pop_front();
        run->reading += 1;
        guard.unlock();
        callHook(folder);
        std::vector<std::string> subfolders = readFolder(*run, folder);
        guard.lock();
        run->reading -= 1;
        // Depth first keeps the queue short in wide trees.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            run->folders.push_front(std::move(*it));
        run->changed.notify_all();
    }
    run->changed.notify_all();
}

} // namespace

void MetadataSearch::setFolderHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard guard(hookLock);
    folderHook = std::move(hook);
}

double MetadataSearch::defaultBudget()
{
    const double set = budgetForTesting.load();
    return set > 0 ? set : kTimeBudget;
}

void MetadataSearch::setDefaultBudgetForTesting(double seconds)
{
    budgetForTesting.store(seconds);
}

void MetadataSearch::start(const std::string& needle, int limit, Completion done, double budget, Cancelled cancelled)
{
    auto run = std::make_shared<Run>();
    run->needle = text::folded(needle);
    run->limit = static_cast<std::size_t>(std::max(limit, 0));
    const std::string home = platform::homeFolder();
    struct stat homeInfo;
    if (run->limit == 0 || run->needle.empty() || ::stat(home.c_str(), &homeInfo) != 0 || !S_ISDIR(homeInfo.st_mode)) {
        done({});
        return;
    }
    run->device = homeInfo.st_dev;
    for (const std::string& path :
         {platform::joinPath(platform::dataHome(), "Trash"), platform::ownSupportFolder(), platform::settingsFolder()})
        if (auto identity = identityOf(path))
            run->leftOut.insert(*identity);
    run->home = home;
    run->folders.push_back(home);

    int walkers = 0;
    for (int i = 0; i < kWalkers; ++i) {
        try {
            std::thread(walk, run).detach();
            ++walkers;
        } catch (const std::system_error&) {
            break; // no more threads to be had: walk with those we have
        }
    }
    if (walkers == 0) {
        done({});
        return;
    }

    auto answer = [run, done = std::move(done), budget, cancelled = std::move(cancelled)] {
        const auto deadline =
            std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(budget));
        std::vector<std::string> paths;
        {
            std::unique_lock guard(run->lock);
            const auto finished = [&] { return run->full || (run->folders.empty() && run->reading == 0); };
            if (cancelled) {
                // In slices, so a caller that gave up does not hold the
                // walkers (and a thread) until the budget runs out.
                while (!finished() && std::chrono::steady_clock::now() < deadline) {
                    run->changed.wait_until(guard, std::min(deadline, std::chrono::steady_clock::now() + kCancelPoll),
                                            finished);
                    guard.unlock();
                    const bool givenUp = cancelled();
                    guard.lock();
                    if (givenUp)
                        break;
                }
            } else {
                run->changed.wait_until(guard, deadline, finished);
            }
            run->stopped = true;
            run->over = true;
            paths = run->found;
            run->changed.notify_all();
        }
        done(std::move(paths));
    };
    // The answer comes from a thread of its own, so that a walker stuck in
    // a folder cannot hold it past the budget; without one, the caller
    // waits for the budget itself.
    auto shared = std::make_shared<decltype(answer)>(std::move(answer));
    try {
        std::thread([shared] { (*shared)(); }).detach();
    } catch (const std::system_error&) {
        (*shared)();
    }
}

std::vector<std::string> MetadataSearch::run(const std::string& needle, int limit, double budget, Cancelled cancelled)
{
    auto answer = std::make_shared<std::promise<std::vector<std::string>>>();
    auto future = answer->get_future();
    start(
        needle, limit, [answer](std::vector<std::string> paths) { answer->set_value(std::move(paths)); }, budget,
        std::move(cancelled));
    return future.get();
}

} // namespace corvalinth
