#pragma once

#include "storage/tree/file_tree.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth {

// The live counters of a scan. The zero value is what is shown before the
// first event.
struct ScanProgress {
    std::int64_t filesSeen = 0;
    std::int64_t bytesSeen = 0;
    std::string currentPath;
    std::string narrationPath;
    std::int64_t skipped = 0;
    double elapsed = 0;
};

// One message of a running scan. Only the fields of its `kind` are filled.
struct ScanEvent {
    enum class Kind { progress, stalled, finished, failed, cancelled };

    Kind kind = Kind::progress;
    ScanProgress progress;          // progress, finished
    std::vector<std::string> paths; // stalled: folders being read when the stall rule fired
    std::shared_ptr<FileTree> tree; // finished: owns every node of the tree
    FileNode* root = nullptr;       // finished
    int problems = 0;               // finished
    bool isComplete = false;        // finished
    std::string message;            // failed

    static ScanEvent makeProgress(ScanProgress p)
    {
        return {Kind::progress, std::move(p), {}, {}, nullptr, 0, false, {}};
    }
    static ScanEvent makeStalled(std::vector<std::string> paths)
    {
        return {Kind::stalled, {}, std::move(paths), {}, nullptr, 0, false, {}};
    }
    static ScanEvent makeFailed(std::string message)
    {
        return {Kind::failed, {}, {}, {}, nullptr, 0, false, std::move(message)};
    }
    static ScanEvent makeCancelled() { return {Kind::cancelled, {}, {}, {}, nullptr, 0, false, {}}; }
};

// The thread-safe, unbounded stream of events from a scan to its owner. The
// scan thread sends and finishes it; the owner (later a GUI thread) reads.
// When the reader stops listening with `terminate()`, the termination
// handler runs once so the scan can stop; a normal finish runs nothing.
class ScanEventChannel {
public:
    void send(ScanEvent event)
    {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            if (finished_ || terminated_)
                return;
            queue_.push_back(std::move(event));
            ready_.notify_all();
            wake = wakeUp_;
        }
        if (wake)
            wake();
    }

    void finish()
    {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
            ready_.notify_all();
            wake = wakeUp_;
        }
        if (wake)
            wake();
    }

    // Called on the sending thread after each event and after the finish,
    // outside the channel's lock: a GUI owner posts itself a message here
    // and drains the channel with tryNext() on its own thread.
    void setWakeUp(std::function<void()> wakeUp)
    {
        std::lock_guard lock(mutex_);
        wakeUp_ = std::move(wakeUp);
    }

    // The next event; waits until one arrives. Nothing once the stream has
    // finished and every event was read, or after terminate().
    std::optional<ScanEvent> next()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty() || finished_ || terminated_; });
        return popLocked();
    }

    // As next(), but gives up after `timeout` (nothing, and the stream not yet
    // finished).
    template <class Rep, class Period>
    std::optional<ScanEvent> next(std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, timeout, [&] { return !queue_.empty() || finished_ || terminated_; });
        return popLocked();
    }

    std::optional<ScanEvent> tryNext()
    {
        std::lock_guard lock(mutex_);
        return popLocked();
    }

    // True once the last event was sent and read (or the reader terminated).
    bool isDone() const
    {
        std::lock_guard lock(mutex_);
        return terminated_ || (finished_ && queue_.empty());
    }

    // The reader is no longer interested: pending events are dropped and the
    // termination handler runs (once) unless the stream had already finished.
    void terminate()
    {
        std::function<void()> handler;
        {
            std::lock_guard lock(mutex_);
            if (terminated_)
                return;
            terminated_ = true;
            queue_.clear();
            if (!finished_)
                handler = std::move(onTermination_);
            onTermination_ = nullptr;
            ready_.notify_all();
        }
        if (handler)
            handler();
    }

    void setTerminationHandler(std::function<void()> handler)
    {
        std::lock_guard lock(mutex_);
        onTermination_ = std::move(handler);
    }

private:
    std::optional<ScanEvent> popLocked()
    {
        if (queue_.empty())
            return std::nullopt;
        ScanEvent e = std::move(queue_.front());
        queue_.pop_front();
        return e;
    }

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<ScanEvent> queue_;
    bool finished_ = false;
    bool terminated_ = false;
    std::function<void()> onTermination_;
    std::function<void()> wakeUp_;
};

} // namespace corvalinth
