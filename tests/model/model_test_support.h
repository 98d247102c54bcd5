// What the model's tests share: a fresh model in a fresh temporary home, and
// waiting for the GUI thread's queued work.
#pragma once

#include "model/app_model.h"
#include "model/background.h"
#include "tests/support/gate.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <memory>

namespace corvalinth::testing {

// Runs the GUI thread's event loop until `done` holds or `limit` passes;
// answers whether it holds.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit.count())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for `span`, whatever happens.
inline void spinFor(std::chrono::milliseconds span)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < span.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

class ModelTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model = AppModel::make();
    }
    void TearDown() override
    {
        model.reset();
        // Workers still writing (a saved scan, a snapshot) finish inside
        // this test's home, before it goes away.
        EXPECT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
        // Late results of jobs the model dropped are discarded here.
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }

    std::unique_ptr<AppModel> model;
};

} // namespace corvalinth::testing
