#include "model/background.h"

#include "platform/worker_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <atomic>
#include <mutex>

namespace corvalinth::model {
namespace {

std::atomic<int> running{0};

// What workers report is posted under this lock, and only while the
// application is not ending. Never destroyed: a detached worker may still
// report while the program's statics go.
struct GuiQueue {
    std::mutex lock;
    bool open = false;
};

GuiQueue& guiQueue()
{
    static auto* queue = new GuiQueue;
    return *queue;
}

// The application's first act of ending (before its event dispatcher goes);
// a post already under way finishes first.
void closeGuiQueue()
{
    std::lock_guard guard(guiQueue().lock);
    guiQueue().open = false;
}

void openGuiQueue()
{
    {
        std::lock_guard guard(guiQueue().lock);
        guiQueue().open = true;
    }
    qAddPostRoutine(closeGuiQueue);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(openGuiQueue)

void queueOnGuiThread(std::function<void()> task)
{
    GuiQueue& queue = guiQueue();
    std::lock_guard guard(queue.lock);
    QCoreApplication* app = QCoreApplication::instance();
    if (!queue.open || !app)
        return; // `task` goes here, on the caller's thread
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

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
