#include "bench/bench_commands.h"

#include "bench/gui_gap_meter.h"
#include "model/app_model.h"
#include "model/background.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// corvalinth-bench model-scan PATH
// Scans PATH through the application's model in a QGuiApplication on the
// offscreen platform, as the window does, while a 16 ms timer on the GUI
// thread records the longest gap between its ticks. Prints the time from
// startScan to the done state, the scanner's own elapsed time and that gap.
// The model's saved scan and snapshot go to a temporary data home.
int corvalinth::bench::modelScan(int argc, char** argv)
{
    if (argc != 1) {
        std::fputs("usage: corvalinth-bench model-scan PATH\n", stderr);
        return 2;
    }
    const std::string root = std::filesystem::absolute(argv[0]).lexically_normal().string();

    char scratch[] = "/tmp/corvalinth-model-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::fputs("model-scan: cannot make a temporary folder\n", stderr);
        return 1;
    }
    setenv("XDG_DATA_HOME", (std::string(scratch) + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(scratch) + "/config").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    char name[] = "corvalinth-bench";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    auto model = model::AppModel::make();

    GuiGapMeter heartbeat;

    QElapsedTimer wall;
    double scanSeconds = 0;
    QObject::connect(model.get(), &model::AppModel::scanStateChanged, [&] {
        if (model->scanState().isScanning())
            return;
        scanSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        // Keep measuring while the saved scan and snapshot are written.
        QTimer::singleShot(0, [&] { corvalinth::bench::quitWhenBackgroundJobsSettle(app); });
    });

    QTimer::singleShot(0, [&] {
        heartbeat.start();
        wall.start();
        model->startScan(root);
    });
    app.exec();

    const bool done = model->scanState().isDone();
    nlohmann::json out = {
        {"state", done ? "done" : model->scanState().message().toStdString()},
        {"files", model->progress().filesSeen},
        {"bytes", model->root() ? model->root()->size() : 0},
        {"seconds", scanSeconds},
        {"engine_seconds", model->progress().elapsed},
        {"longest_gap_ms", heartbeat.longestMs()},
        {"ticks", heartbeat.ticks()},
    };
    std::puts(out.dump().c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(scratch);
    // As in `scan`: the operating system releases the tree.
    std::_Exit(done ? 0 : 1);
}
