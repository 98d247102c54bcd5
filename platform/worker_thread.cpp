/*
 * Runs a callable on a POSIX thread with a chosen stack size, handing it over through the heap.
 */
#include "platform/worker_thread.h"

#include <memory>

namespace corvalinth::platform {

bool startWorkerThread(std::function<void()> body, pthread_t* joinable)
{
    // pthread_create passes a single pointer, and the caller may return before the thread runs.
    // The new thread owns and frees this copy; if creation fails, no thread will, so it is deleted
    // below.
    auto* heapBody = new std::function<void()>(std::move(body));
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kWorkerStackBytes);
    if (!joinable)
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int rc = pthread_create(
        &thread, &attr,
        [](void* arg) -> void* {
            std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(arg));
            (*f)();
            return nullptr;
        },
        heapBody);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete heapBody;
        return false;
    }
    if (joinable)
        *joinable = thread;
    return true;
}

} // namespace corvalinth::platform
