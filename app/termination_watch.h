#pragma once

#include "platform/termination_signals.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::app {

// Ends the program on SIGTERM, SIGINT or SIGHUP, but never in the middle of
// a move to the Trash: the movers stop after the item in hand, and the
// program ends once the model's removal (or emptying) is over. Made by
// main() before the window loads; the signals are caught for as long as it
// lives.
class TerminationWatch : public QObject {
    Q_OBJECT

public:
    // `end` is called once, on this thread, with the signal's number; by
    // default it ends the event loop with status 128 + that number.
    explicit TerminationWatch(model::AppModel& model, std::function<void(int)> end = {}, QObject* parent = nullptr);
    ~TerminationWatch() override;

    // Whether the signals are caught (the pipe and handlers could be made).
    bool isWatching() const;

private:
    void signalled();
    void endWhenIdle();

    model::AppModel& model_;
    std::function<void(int)> end_;
    platform::TerminationSignals signals_;
    QSocketNotifier* notifier_ = nullptr;
    QMetaObject::Connection waiting_;
    bool ended_ = false;
};

} // namespace corvalinth::app
