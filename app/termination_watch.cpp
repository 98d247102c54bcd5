/*
 * Ends the program in order when a termination signal arrives. A socket notifier turns bytes on a
 * descriptor into a call from the Qt event loop; if a removal is running, the end is put off until
 * the model reports it over. The end function is called at most once.
 */
#include "app/termination_watch.h"

#include "model/app_model.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

namespace corvalinth::app {

TerminationWatch::TerminationWatch(model::AppModel& model, std::function<void(int)> end, QObject* parent)
    : QObject(parent), model_(model), end_(std::move(end))
{
    // By shell custom the status is 128 plus the signal's number: SIGTERM, 15, gives 143.
    if (!end_)
        end_ = [](int signal) { QCoreApplication::exit(128 + signal); };
    if (signals_.readFd() < 0)
        return;
    notifier_ = new QSocketNotifier(signals_.readFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatch::signalled);
}

TerminationWatch::~TerminationWatch() = default;

bool TerminationWatch::isWatching() const
{
    return notifier_ != nullptr;
}

void TerminationWatch::signalled()
{
    char bytes[16];
    // Bytes left unread would set the notifier off again at once.
    while (read(signals_.readFd(), bytes, sizeof bytes) > 0) {}
    if (ended_ || waiting_)
        return;
    // The movers saw the flag too: they finish the item in hand and leave
    // the rest, so the run ends soon with its receipt.
    if (model_.isRemoving()) {
        waiting_ = connect(&model_, &model::AppModel::isRemovingChanged, this, &TerminationWatch::endWhenIdle);
        return;
    }
    endWhenIdle();
}

void TerminationWatch::endWhenIdle()
{
    // The change signal may come while a removal still runs; then the wait goes on.
    if (ended_ || model_.isRemoving())
        return;
    disconnect(waiting_);
    waiting_ = {};
    ended_ = true;
    end_(platform::terminationSignal());
}

} // namespace corvalinth::app
