// A program the termination test starts and signals: the model and the
// termination watch as main() makes them, and one removal whose first item
// stops between its .trashinfo and its rename until the test says go.
//
//   termination_probe HOME ITEM...
//
// Writes "paused\n" when the first item waits at its rename, then reads one
// byte from standard input and goes on once the signal has been seen.
//
//   termination_probe HOME --reporting
//   termination_probe HOME --scanning FOLDER
//
// Instead of a removal, something still under way when the signal comes:
// workers that report to the model without pause for as long as the
// program lives (the way a late measurement may), or a scan of FOLDER that
// the model's end stops. Writes "started\n" once it runs.
#include "app/termination_watch.h"
#include "model/app_model.h"
#include "model/background.h"
#include "model/removal/removal_runner.h"
#include "platform/freedesktop_trash.h"
#include "platform/termination_signals.h"
#include "storage/trash/trash.h"

#include <QGuiApplication>
#include <QPointer>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void pauseAtFirstRename(const std::string&)
{
    static bool paused = false;
    if (paused)
        return;
    paused = true;
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "paused\n", 7);
    char go = 0;
    while (read(STDIN_FILENO, &go, 1) < 0) {}
    // The test signals before it says go; wait until the signal has landed.
    for (int i = 0; i < 1000 && !corvalinth::platform::terminationRequested(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string home = argv[1];
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    auto model = corvalinth::model::AppModel::make();
    corvalinth::app::TerminationWatch termination(*model);
    if (!termination.isWatching())
        return 3;

    if (std::string(argv[2]) == "--reporting") {
        const QPointer<corvalinth::model::AppModel> target(model.get());
        for (int i = 0; i < 4; ++i)
            corvalinth::model::runInBackground([target] {
                for (;;) {
                    corvalinth::model::applyOnGuiThread(target, [](corvalinth::model::AppModel&) {});
                    std::this_thread::yield();
                }
            });
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "started\n", 8);
        return app.exec();
    }

    if (std::string(argv[2]) == "--scanning" && argc > 3) {
        model->startScan(std::string(argv[3]));
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "started\n", 8);
        return app.exec();
    }

    std::vector<corvalinth::Trash::Item> items;
    for (int i = 2; i < argc; ++i) {
        auto m = corvalinth::Trash::measureItem(argv[i], false, {}, {});
        items.push_back({argv[i], home, m.identity, m.bytes});
    }
    corvalinth::platform::TrashCan::beforeRename = pauseAtFirstRename;
    corvalinth::model::RemovalRun run;
    run.subject = "probe";
    run.total = static_cast<int>(items.size());
    run.work = [items](const corvalinth::Trash::Progress& progress) {
        return corvalinth::Trash::move(items, progress);
    };
    if (!model->removals().runner().decide(corvalinth::model::RemovalDecision::start(std::move(run))))
        return 4;
    return app.exec();
}
