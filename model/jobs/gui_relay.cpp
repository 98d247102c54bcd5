#include "model/jobs/gui_relay.h"

#include <QMetaObject>

namespace corvalinth {

std::shared_ptr<GuiRelay> GuiRelay::create(QObject* target)
{
    return std::shared_ptr<GuiRelay>(new GuiRelay(target));
}

void GuiRelay::post(std::function<void()> work)
{
    // Posting under the lock: the target cannot be closed (and destroyed)
    // between the check and the post, and Qt drops events still queued for
    // an object that is deleted later.
    std::lock_guard guard(lock_);
    if (!target_)
        return;
    QMetaObject::invokeMethod(target_, std::move(work), Qt::QueuedConnection);
}

void GuiRelay::close()
{
    std::lock_guard guard(lock_);
    target_ = nullptr;
}

} // namespace corvalinth
