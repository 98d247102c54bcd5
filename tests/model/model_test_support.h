// What the model's tests share: a fresh model in a fresh temporary home, and
// waiting for the GUI thread's queued work (from tests/qt_support/).
#pragma once

#include "model/app_model.h"
#include "model/background.h"
#include "tests/qt_support/wait_until.h"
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

class ModelTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model = model::AppModel::make();
    }
    void TearDown() override
    {
        model.reset();
        // Workers still writing (a saved scan, a snapshot) finish inside
        // this test's home, before it goes away.
        EXPECT_TRUE(waitUntil([] { return model::backgroundJobsRunning() == 0; }));
        // Late results of jobs the model dropped are discarded here.
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }

    std::unique_ptr<model::AppModel> model;
};

} // namespace corvalinth::testing
