#pragma once

#include <mutex>

namespace corvalinth {

// The cancellation token of one search. The owner makes a new flag for
// every search it starts and sets the previous one's flag, under its lock,
// before starting the next; the search only reads it.
struct CancelFlag {
    std::mutex lock;
    bool flag = false;

    void cancel()
    {
        std::lock_guard guard(lock);
        flag = true;
    }
    bool isSet()
    {
        std::lock_guard guard(lock);
        return flag;
    }
};

} // namespace corvalinth
