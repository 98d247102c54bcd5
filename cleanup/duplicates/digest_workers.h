#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace corvalinth {

// A few threads that read and digest files the duplicate finder has opened,
// so several files are digested at once while the finder keeps opening,
// judging and reporting on its own thread. At most twice as many tasks as
// threads wait at a time: `submit` holds the caller until there is room, so
// open descriptors and memory stay bounded whatever a batch holds.
class DigestWorkers {
public:
    // min(max(processors online, 1), 4) threads.
    static int defaultCount();

    explicit DigestWorkers(int count);
    // Waits for every task, then ends the threads.
    ~DigestWorkers();
    DigestWorkers(const DigestWorkers&) = delete;
    DigestWorkers& operator=(const DigestWorkers&) = delete;

    // Runs `task` on a worker (on the caller when no worker could be started).
    void submit(std::function<void()> task);
    // Returns once every task submitted so far has run.
    void waitIdle();
    // The same, but gives up after `timeout`: true when every task has run.
    bool waitIdleFor(std::chrono::milliseconds timeout);

private:
    void loop();

    std::mutex lock_;
    // Separate signals, so a new task wakes one worker and a finished task
    // wakes only a waiting submitter, never the whole crowd.
    std::condition_variable workToDo_;
    std::condition_variable taskDone_;
    std::deque<std::function<void()>> queue_;
    std::vector<pthread_t> threads_;
    std::size_t unfinished_ = 0; // queued or running
    bool stopping_ = false;
};

} // namespace corvalinth
