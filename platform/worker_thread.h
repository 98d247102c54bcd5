#pragma once

#include <cstddef>
#include <functional>
#include <pthread.h>

namespace corvalinth::platform {

// The engines' worker threads get 1 MiB of stack: their walks are iterative,
// and many workers at once should not each reserve the default 8 MiB.
inline constexpr std::size_t kWorkerStackBytes = 1024 * 1024;

// Starts `body` on a new thread with a 1 MiB stack. With `joinable` the
// thread's handle is stored there for pthread_join; without, the thread is
// detached. False, with `body` dropped unrun, when no thread could be made.
bool startWorkerThread(std::function<void()> body, pthread_t* joinable = nullptr);

} // namespace corvalinth::platform
