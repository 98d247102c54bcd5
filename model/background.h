#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace corvalinth::model {

// Runs `work` on a worker thread of its own (engine-sized stack), never on
// the GUI thread.
void runInBackground(std::function<void()> work);

// Jobs started by runInBackground() that have not returned yet (tests wait
// for none before they remove their temporary home).
int backgroundJobsRunning();

// Lets the last reference to something heavy (a tree of millions of nodes,
// an engine whose destructor waits for its threads) go on a worker thread.
void releaseInBackground(std::shared_ptr<const void> heavy);

// Queues `task` on the GUI thread. Once the application has begun to end
// it is dropped unrun: the event loop it would join is being taken apart,
// while a worker may still be reporting. Safe to call from any thread.
void queueOnGuiThread(std::function<void()> task);

// Queues `apply(model)` on the GUI thread; it runs only if the model still
// exists then. Safe to call from any thread; `model` must have been taken on
// the GUI thread.
template <class Model, class Apply>
void applyOnGuiThread(QPointer<Model> model, Apply apply)
{
    auto shared = std::make_shared<Apply>(std::move(apply));
    queueOnGuiThread([model, shared] {
        if (model)
            (*shared)(*model);
    });
}

} // namespace corvalinth::model
