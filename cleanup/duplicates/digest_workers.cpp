#include "cleanup/duplicates/digest_workers.h"

#include "platform/worker_thread.h"

#include <algorithm>
#include <unistd.h>

namespace corvalinth {

int DigestWorkers::defaultCount()
{
    // Four read a disk or the page cache about as fast as eight; every
    // further thread adds hand-overs between processors (wake-ups, data
    // moving between caches) that cost processor time on every small file.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int>(std::clamp<long>(online, 1, 4));
}

DigestWorkers::DigestWorkers(int count)
{
    for (int i = 0; i < count; ++i) {
        pthread_t thread;
        if (!platform::startWorkerThread([this] { loop(); }, &thread))
            break;
        threads_.push_back(thread);
    }
}

DigestWorkers::~DigestWorkers()
{
    waitIdle();
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    workToDo_.notify_all();
    for (pthread_t thread : threads_)
        pthread_join(thread, nullptr);
}

void DigestWorkers::submit(std::function<void()> task)
{
    if (threads_.empty()) {
        task();
        return;
    }
    {
        std::unique_lock guard(lock_);
        taskDone_.wait(guard, [&] { return unfinished_ < 2 * threads_.size(); });
        queue_.push_back(std::move(task));
        ++unfinished_;
    }
    workToDo_.notify_one();
}

void DigestWorkers::waitIdle()
{
    std::unique_lock guard(lock_);
    taskDone_.wait(guard, [&] { return unfinished_ == 0; });
}

bool DigestWorkers::waitIdleFor(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(lock_);
    return taskDone_.wait_for(guard, timeout, [&] { return unfinished_ == 0; });
}

void DigestWorkers::loop()
{
    std::unique_lock guard(lock_);
    for (;;) {
        workToDo_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and nothing left
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        guard.unlock();
        task();
        task = nullptr;
        guard.lock();
        --unfinished_;
        taskDone_.notify_one(); // only the finder's thread ever waits here
    }
}

} // namespace corvalinth
