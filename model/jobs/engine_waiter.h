#pragma once

#include "model/jobs/gui_relay.h"
#include "platform/worker_thread.h"

#include <future>
#include <memory>
#include <utility>

namespace corvalinth {

// Waits for a measuring engine's one result on a thread of its own and hands
// it to the GUI thread through the relay. The waiter holds the engine, so an
// engine the model has let go of is released here, off the GUI thread (its
// destructor joins its own worker). The model never waits for an engine.
template <typename Engine, typename Result, typename Deliver>
void awaitEngineResult(std::shared_ptr<Engine> engine, std::future<Result> future, std::shared_ptr<GuiRelay> relay,
                       Deliver deliver)
{
    auto shared = std::make_shared<std::future<Result>>(std::move(future));
    const bool started = platform::startWorkerThread([engine, shared, relay, deliver]() mutable {
        Result result = shared->get();
        relay->post([deliver, result = std::move(result)]() mutable { deliver(std::move(result)); });
        engine.reset();
    });
    if (!started)
        engine->cancel(); // no thread to wait on: nothing is delivered, and the GUI never blocks
}

} // namespace corvalinth
