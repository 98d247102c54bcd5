#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace corvalinth::testing {

// A door that worker threads wait at until the test opens it; `waiting`
// tells the test how many have arrived.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> waiting{0};
    void wait()
    {
        ++waiting;
        std::unique_lock l(m);
        cv.wait(l, [&] { return open; });
    }
    void release()
    {
        std::lock_guard l(m);
        open = true;
        cv.notify_all();
    }
};

} // namespace corvalinth::testing
