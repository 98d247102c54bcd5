#include "model/background.h"

#include "platform/worker_thread.h"

#include <QThreadPool>

namespace corvalinth {

void runInBackground(std::function<void()> work)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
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

} // namespace corvalinth
