/*
 * Builds the real main window for a test and takes it down again. SetUp makes the model,
 * openWindow puts the shell and the QML engine on top of it and returns once the first pane is
 * laid out, and TearDown releases them in reverse. Every wait goes through waitUntil, which keeps
 * the event loop turning on the test's own thread.
 */
#include "tests/app/window/main_window_fixture.h"

#include "kit/install_kit.h"
#include "tests/qt_support/qml_engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtQuickTest/quicktest.h>
#include <QThread>

// A statically linked QML plugin is registered only if something refers to it; without these lines
// its module could not be imported.
Q_IMPORT_QML_PLUGIN(Corvalinth_AppPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_CleanupPlugin)

namespace corvalinth::testing {

// The condition is tested before the clock, so it runs at least once even with `ms` at 0. A
// condition that is always false makes a plain pause: with 50, events are handled for just over 50
// ms and the result is false.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void MainWindowTest::SetUp()
{
    TempHomeTest::SetUp();
    QCoreApplication::setOrganizationName("Vestrami");
    QCoreApplication::setApplicationName("Corvalinth");
    // Runs once per process, since the style must be chosen before any Quick Controls type loads.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    (void)styled;
    model_ = model::AppModel::make();
}

// A failed ASSERT leaves only this function, so the calling test runs on.
void MainWindowTest::openWindow(const QString& openedFolder)
{
    ReleaseSettings settings;
    settings.shortVersion = "2.1.0";
    settings.buildNumber = "57";
    shell_ = std::make_unique<app::Shell>(ReleaseInfo(settings), *model_, openedFolder.toStdString());
    engine_ = std::make_unique<QQmlApplicationEngine>();
    addProgramImportPath(*engine_);
    kit::installKit(*engine_);
    engine_->load(QUrl(QStringLiteral("qrc:/qt/qml/Corvalinth/App/MainWindow.qml")));
    ASSERT_FALSE(engine_->rootObjects().isEmpty());
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(waitUntil([this] { return window_->isExposed(); }));
    // What the window holds is made in steps once the window is up, and the
    // first pane's screen right after it.
    ASSERT_TRUE(waitUntil([this] {
        QObject* body = named("windowBody");
        return body && body->property("status").toInt() == 1; // Loader.Ready
    }));
    QObject* screen = nullptr;
    ASSERT_TRUE(waitUntil([this, &screen] { return (screen = named("paneScreenLoader")) != nullptr; }));
    // Made and laid out: events sent to the window reach what it shows.
    ASSERT_TRUE(waitUntil([this, screen] {
        auto* item = qobject_cast<QQuickItem*>(screen->property("item").value<QObject*>());
        return item && item->width() > 0 && item->height() > 0 && !QQuickTest::qIsPolishScheduled(window_);
    }));
}

// Null until the window exists or while nothing matches, so it can be polled.
QObject* MainWindowTest::named(const char* objectName)
{
    if (!window_)
        return nullptr;
    if (QObject* found = window_->findChild<QObject*>(QString::fromLatin1(objectName)))
        return found;
    return window_->contentItem()->findChild<QObject*>(QString::fromLatin1(objectName));
}

void MainWindowTest::TearDown()
{
    // Let queued work of the model land before it goes.
    if (model_) {
        model_->cancelScan();
        waitUntil([] { return false; }, 50);
    }
    // The engine owns the window, whose QML may still use the shell and model, so it goes first.
    engine_.reset();
    shell_.reset();
    model_.reset();
    TempHomeTest::TearDown();
}

} // namespace corvalinth::testing
