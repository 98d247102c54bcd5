// Measures how long the GUI thread went without running its event loop: a
// 16 ms precise timer notes the longest time between two of its ticks.
#pragma once

#include "model/background.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace corvalinth::bench {

class GuiGapMeter {
public:
    // `onGap` (optional) hears every gap as it is measured, in milliseconds.
    explicit GuiGapMeter(std::function<void(qint64)> onGap = {})
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(16);
        QObject::connect(&timer_, &QTimer::timeout, [this, onGap] {
            const qint64 gap = sinceTick_.restart();
            if (ticks_++ == 0)
                return;
            longest_ = std::max(longest_, gap);
            if (onGap)
                onGap(gap);
        });
    }

    void start()
    {
        sinceTick_.start();
        timer_.start();
    }
    qint64 longestMs() const { return longest_; }
    qint64 ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
    qint64 ticks_ = 0;
};

// Quits the application once the model's background jobs (the saved scan,
// the snapshot) are done, so a benchmark keeps measuring while they run.
inline void quitWhenBackgroundJobsSettle(QCoreApplication& app)
{
    auto* settle = new QTimer(&app);
    QObject::connect(settle, &QTimer::timeout, &app, [&app] {
        if (corvalinth::model::backgroundJobsRunning() == 0)
            app.quit();
    });
    settle->start(20);
}

} // namespace corvalinth::bench
