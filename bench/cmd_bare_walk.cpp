#include "bench/bench_commands.h"

#include "storage/scan/scanner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// corvalinth-bench bare-walk PATH [--workers N]
// The yardstick for the scanner: the least a parallel walk that builds a
// tree must do. Workers share one stack of folders; each lists its folder
// with getdents64, asks statx for every entry (through the folder's
// descriptor, without syncing), keeps a node (name, allocated size, parent)
// per entry and pushes the subfolders. No hard-link or mount rules, no
// names interned, no sizes summed up, no order. Prints the node count and
// the wall time of the walk.
namespace {

struct Node {
    std::string name;
    std::int64_t size = 0;
    Node* parent = nullptr;
};

struct Folder {
    Node* node;
    std::shared_ptr<int> parentFd; // the open parent, or null for the root
};

struct Walk {
    std::mutex lock;
    std::condition_variable work;
    std::vector<Folder> stack;
    int busy = 0;
};

void worker(Walk& walk, std::deque<Node>& store, const std::string& root)
{
    std::vector<char> buffer(64 * 1024);
    std::unique_lock guard(walk.lock);
    for (;;) {
        walk.work.wait(guard, [&] { return !walk.stack.empty() || walk.busy == 0; });
        if (walk.stack.empty())
            return;
        Folder folder = std::move(walk.stack.back());
        walk.stack.pop_back();
        ++walk.busy;
        guard.unlock();

        const int fd = folder.parentFd ? ::openat(*folder.parentFd, folder.node->name.c_str(),
                                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                       : ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder.parentFd.reset();
        std::vector<Node*> subfolders;
        if (fd >= 0) {
            for (;;) {
                const ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
                if (n <= 0)
                    break;
                for (ssize_t at = 0; at < n;) {
                    auto* entry = reinterpret_cast<struct dirent64*>(buffer.data() + at);
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                        continue;
                    struct statx st;
                    if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
                                STATX_TYPE | STATX_BLOCKS | STATX_INO, &st)
                        != 0)
                        continue;
                    Node& node =
                        store.emplace_back(Node{name, static_cast<std::int64_t>(st.stx_blocks) * 512, folder.node});
                    if (S_ISDIR(st.stx_mode))
                        subfolders.push_back(&node);
                }
            }
        }
        std::shared_ptr<int> handle;
        if (fd >= 0 && !subfolders.empty())
            handle = std::shared_ptr<int>(new int(fd), [](int* f) {
                ::close(*f);
                delete f;
            });
        else if (fd >= 0)
            ::close(fd);

        guard.lock();
        for (Node* sub : subfolders)
            walk.stack.push_back({sub, handle});
        --walk.busy;
        if (!subfolders.empty() || walk.busy == 0)
            walk.work.notify_all();
    }
}

} // namespace

int corvalinth::bench::bareWalk(int argc, char** argv)
{
    std::string root;
    int workers = Scanner::defaultWorkerCount();
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc)
            workers = std::atoi(argv[++i]);
        else if (root.empty())
            root = argv[i];
    }
    if (root.empty() || workers < 1) {
        std::fputs("usage: corvalinth-bench bare-walk PATH [--workers N]\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Walk walk;
    Node top{root, 0, nullptr};
    walk.stack.push_back({&top, nullptr});
    std::vector<std::deque<Node>> stores(static_cast<std::size_t>(workers));
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&, i] { worker(walk, stores[static_cast<std::size_t>(i)], root); });
    for (auto& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::int64_t nodes = 1;
    for (const auto& s : stores)
        nodes += static_cast<std::int64_t>(s.size());
    const nlohmann::json out = {{"nodes", nodes}, {"seconds", seconds}, {"workers", workers}};
    std::puts(out.dump().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
