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

// Queues `apply(model)` on the GUI thread; it runs only if the model still
// exists then. Safe to call from any thread; `model` must have been taken on
// the GUI thread.
template <class Model, class Apply>
void applyOnGuiThread(QPointer<Model> model, Apply apply)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, apply = std::move(apply)]() mutable {
            if (model)
                apply(*model);
        },
        Qt::QueuedConnection);
}

} // namespace corvalinth::model
