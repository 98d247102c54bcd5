#include "model/background.h"

#include "platform/worker_thread.h"

#include <QThreadPool>

#include <atomic>

namespace corvalinth::model {
namespace {

std::atomic<int> running{0};

} // namespace

int backgroundJobsRunning()
{
    return running.load();
}

void runInBackground(std::function<void()> work)
{
    ++running;
    auto shared = std::make_shared<std::function<void()>>([work = std::move(work)]() mutable {
        work();
        work = nullptr; // whatever it holds goes here, on the worker
        --running;
    });
    if (platform::startWorkerThread([shared] { (*shared)(); }))
        return;
    // No thread could be made: the shared pool still keeps the work off the
    // GUI thread.
    QThreadPool::globalInstance()->start([shared] { (*shared)(); });
}

void releaseInBackground(std::shared_ptr<const void> heavy)
{
    if (!heavy)
        return;
    runInBackground([heavy = std::move(heavy)]() mutable { heavy.reset(); });
}

} // namespace corvalinth::model
