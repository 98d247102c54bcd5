#pragma once

#include "model/background.h"

#include <QPointer>

#include <future>
#include <memory>
#include <utility>

namespace corvalinth::model {

// Waits for a measuring engine's one result on a worker and hands it to the
// model on the GUI thread (dropped when the model is gone). The waiter holds
// the engine, so an engine the model has let go of is released there, off
// the GUI thread (its destructor joins its own worker). The model never
// waits for an engine.
template <typename Model, typename Engine, typename Result, typename Deliver>
void awaitEngineResult(QPointer<Model> model, std::shared_ptr<Engine> engine, std::future<Result> future,
                       Deliver deliver)
{
    auto shared = std::make_shared<std::future<Result>>(std::move(future));
    runInBackground([model, engine, shared, deliver]() mutable {
        Result result = shared->get();
        applyOnGuiThread(model,
                         [deliver, result = std::move(result)](Model& m) mutable { deliver(m, std::move(result)); });
        engine.reset();
    });
}

} // namespace corvalinth::model
