// The real main window, loaded as the program loads it, on the offscreen
// platform, with a fresh model and a fresh temporary home per test.
#pragma once

#include "app/shell.h"
#include "model/app_model.h"
#include "tests/support/test_home.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>

namespace corvalinth::testing {

class MainWindowTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the main window; `openedFolder` plays the folder named on the
    // command line.
    void openWindow(const QString& openedFolder = {});

    corvalinth::model::AppModel& model() { return *model_; }
    app::Shell& shell() { return *shell_; }
    QQuickWindow* window() { return window_; }
    QQmlApplicationEngine& engine() { return *engine_; }
    // The first object of the window's tree with this object name.
    QObject* named(const char* objectName);

private:
    std::unique_ptr<corvalinth::model::AppModel> model_;
    std::unique_ptr<app::Shell> shell_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int ms = 10000);

} // namespace corvalinth::testing
