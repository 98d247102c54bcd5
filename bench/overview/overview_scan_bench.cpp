// corvalinth-overview-bench PATH [--without-page]
// Scans PATH through the application's model while the real overview page
// is showing in an offscreen window (software renderer), as the window shows
// it before and after a scan. A 16 ms timer on the GUI thread records the
// longest gap between its ticks from the start of the scan until the saved
// scan is written. Prints seconds, longest_gap_ms, frames, files and state.
// The model's saved scan and snapshot go to a temporary data home.
#include "kit/install_kit.h"
#include "bench/gui_gap_meter.h"
#include "model/app_model.h"
#include "model/background.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)

int main(int argc, char** argv)
{
    using namespace corvalinth;
    // --without-page: the same scan with nothing showing, for comparison
    // under the same load.
    const bool withPage = !(argc == 3 && std::string(argv[2]) == "--without-page");
    if (argc != 2 && withPage) {
        std::fputs("usage: corvalinth-overview-bench PATH [--without-page]\n", stderr);
        return 2;
    }
    const std::string root = std::filesystem::absolute(argv[1]).lexically_normal().string();
    char scratch[] = "/tmp/corvalinth-overview-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::fputs("overview-bench: cannot make a temporary folder\n", stderr);
        return 1;
    }
    setenv("XDG_DATA_HOME", (std::string(scratch) + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(scratch) + "/config").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int qtArgc = 1;
    char name[] = "corvalinth-overview-bench";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    auto model = model::AppModel::make();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    kit::installKit(engine);
    QQmlComponent component(&engine);
    component.setData(withPage ? "import Corvalinth.Understand\nOverviewScreen {}" : "import QtQuick\nItem {}",
                      QUrl("qrc:/overview_bench/Screen.qml"));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
    if (!page) {
        std::fprintf(stderr, "overview-bench: %s\n", component.errorString().toUtf8().constData());
        return 1;
    }
    QQuickWindow window;
    window.resize(1160, 780);
    page->setParentItem(window.contentItem());
    page->setSize({1160, 780});
    window.show();
    qint64 frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });

    QElapsedTimer wall;
    corvalinth::bench::GuiGapMeter heartbeat([&](qint64 gap) {
        if (std::getenv("OVERVIEW_BENCH_GAPS") && gap > 30)
            std::fprintf(stderr, "gap %lld ms at %.3f s, %s\n", static_cast<long long>(gap),
                         wall.isValid() ? static_cast<double>(wall.elapsed()) / 1000 : 0.0,
                         model->scanState().isScanning() ? "scanning" : "after");
    });

    double scanSeconds = 0;
    QObject::connect(model.get(), &model::AppModel::scanStateChanged, [&] {
        if (model->scanState().isScanning())
            return;
        scanSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        // Keep measuring while the page redraws with the tree and the
        // saved scan and snapshot are written.
        QTimer::singleShot(0, [&] { corvalinth::bench::quitWhenBackgroundJobsSettle(app); });
    });
    QTimer::singleShot(200, [&] {
        heartbeat.start();
        wall.start();
        model->startScan(root);
    });
    app.exec();

    nlohmann::json out;
    out["seconds"] = scanSeconds;
    out["longest_gap_ms"] = heartbeat.longestMs();
    out["frames"] = frames;
    out["files"] = model->progress().filesSeen;
    out["state"] = model->scanState().isDone() ? "done" : model->scanState().isFailed() ? "failed" : "other";
    std::printf("%s\n", out.dump().c_str());
    page.reset();
    model.reset();
    std::filesystem::remove_all(scratch);
    return 0;
}
