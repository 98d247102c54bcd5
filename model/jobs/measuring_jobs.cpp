#include "model/jobs/measuring_jobs.h"

#include "platform/worker_thread.h"

#include <future>

namespace corvalinth {

namespace {

// Waits for an engine's one result on a thread of its own and hands it to
// the model's thread. The waiter holds the engine, so an engine the model
// has let go is released here, off the GUI thread (its destructor joins its
// own worker).
template <typename Engine, typename Result, typename Deliver>
void awaitResult(std::shared_ptr<Engine> engine, std::future<Result> future, std::shared_ptr<GuiRelay> relay,
                 Deliver deliver)
{
    auto shared = std::make_shared<std::future<Result>>(std::move(future));
    bool started = platform::startWorkerThread([engine, shared, relay, deliver]() mutable {
        Result result = shared->get();
        relay->post([deliver, result = std::move(result)]() mutable { deliver(std::move(result)); });
        engine.reset();
    });
    if (!started) {
        // No thread to wait on: the engine still finishes; deliver nothing
        // rather than block the GUI thread.
        engine->cancel();
    }
}

} // namespace

void JunkMeasurement::start(bool deep, const std::string& home, OnStatus onStatus, OnResults onResults)
{
    stop();
    engine_ = std::make_shared<DevJunkScanner>(home, kNodeModulesEntryBudget);
    auto relay = relay_;
    auto future = engine_->scan(deep, [relay, onStatus](const std::string& status) {
        relay->post([onStatus, status] { onStatus(status); });
    });
    awaitResult(engine_, std::move(future), relay_, std::move(onResults));
}

void JunkMeasurement::stop()
{
    if (engine_)
        engine_->cancel();
    engine_.reset();
}

void DuplicateMeasurement::start(std::shared_ptr<FileTree> tree, const FileNode* root, std::int64_t minimumSize,
                                 OnProgress onProgress, OnGroups onGroups)
{
    stop();
    engine_ = DuplicateFinder::create();
    auto relay = relay_;
    auto future = engine_->find(std::move(tree), root, minimumSize, [relay, onProgress](const DuplicateProgress& p) {
        relay->post([onProgress, p] { onProgress(p); });
    });
    awaitResult(engine_, std::move(future), relay_, std::move(onGroups));
}

void DuplicateMeasurement::stop()
{
    if (engine_)
        engine_->cancel();
    engine_.reset();
}

void AppMeasurement::start(OnProgress onProgress, OnInventory onInventory)
{
    stop();
    engine_ = std::shared_ptr<AppInventory>(AppInventory::makeDefault().release());
    auto relay = relay_;
    auto future = engine_->scan([relay, onProgress](const AppScanProgress& p) {
        relay->post([onProgress, p] { onProgress(p); });
    });
    awaitResult(engine_, std::move(future), relay_, std::move(onInventory));
}

void AppMeasurement::stop()
{
    if (engine_)
        engine_->cancel();
    engine_.reset();
}

} // namespace corvalinth
