#include "bench/bench_commands.h"

#include "cleanup/duplicates/duplicate_group.h"
#include "cleanup/duplicates/file_stamp.h"
#include "model/app_model.h"
#include "model/removal/removal_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

// corvalinth-bench model-remove N [--same-names]
// Makes a temporary home holding N duplicate copies (groups of ten copies
// and one copy that stays), ticks every copy but the one that stays, and
// moves them to that home's Trash through the model's removal flow while a
// 16 ms timer on the GUI thread records the longest gap between its ticks.
int corvalinth::bench::modelRemove(int argc, char** argv)
{
    const long count = argc > 0 ? std::strtol(argv[0], nullptr, 10) : 0;
    // --same-names: every set uses the names IMG_0.jpg … IMG_10.jpg, so the
    // Trash has to find a free name for most items.
    const bool sameNames = argc > 1 && std::string(argv[1]) == "--same-names";
    if (count < 1) {
        std::fputs("usage: corvalinth-bench model-remove N [--same-names]\n", stderr);
        return 2;
    }

    // Everything happens in a home of its own: the user's Trash is never touched.
    char pattern[] = "/tmp/corvalinth-model-remove-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path home = pattern;
    setenv("HOME", home.c_str(), 1);
    for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(var);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    constexpr int kCopiesPerGroup = 10;
    std::vector<DuplicateGroup> groups;
    std::set<std::string> selection;
    for (long made = 0, g = 0; made < count; ++g) {
        DuplicateGroup group;
        group.id = std::to_string(g);
        const fs::path folder = home / "photos" / ("set-" + std::to_string(g));
        fs::create_directories(folder);
        for (int i = 0; i <= kCopiesPerGroup && (i == 0 || made < count); ++i) {
            const fs::path p =
                folder / ("IMG_" + (sameNames ? "" : std::to_string(g) + "_") + std::to_string(i) + ".jpg");
            std::ofstream(p) << "content of set " << g << '\n';
            DuplicateFile f;
            f.path = p.string();
            f.name = p.filename().string();
            f.allocated = 4096;
            f.stamp = FileStamp::read(f.path);
            f.isKeeper = i == 0;
            if (i > 0) {
                selection.insert(f.path);
                ++made;
            }
            group.files.push_back(std::move(f));
        }
        groups.push_back(std::move(group));
    }

    int qtArgc = 1;
    char name[] = "corvalinth-bench";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    auto model = model::AppModel::make();
    model->removals().runner().playSound = [] {};
    model->duplicates().setGroups(std::move(groups));
    model->duplicates().setSelected(std::move(selection));

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(16);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });

    QElapsedTimer clock;
    QObject::connect(model.get(), &model::AppModel::isRemovingChanged, &app, [&] {
        if (!model->isRemoving())
            app.quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        sinceTick.start();
        ticker.start();
        model->trashSelectedDuplicates();
    });
    app.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    ticker.stop();

    const auto& outcome = model->removals().lastOutcome();
    nlohmann::json out;
    out["items"] = count;
    out["moved"] = outcome ? outcome->moved.size() : 0;
    out["failed"] = outcome ? outcome->failed.size() : 0;
    out["groupsLeft"] = model->duplicates().groups().size();
    if (outcome && !outcome->failed.empty())
        out["firstFailure"] = outcome->failed.front().reason;
    out["seconds"] = seconds;
    out["microsecondsPerItem"] = seconds * 1e6 / static_cast<double>(count);
    out["longestGuiGapMs"] = longestGap;
    std::cout << out.dump() << "\n";

    std::error_code ec;
    fs::remove_all(home, ec);
    return outcome && outcome->moved.size() == static_cast<std::size_t>(count) ? 0 : 1;
}
