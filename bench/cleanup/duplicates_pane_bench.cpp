// Scrolls and ticks the Duplicates pane holding 5,000 groups of three
// copies (10,000 of them ticked) in a real offscreen window, and prints the
// longest time the GUI thread spent on one step (a change plus the frame it
// causes) as JSON.
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "screens/cleanup/duplicates/duplicates_screen_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Static QML plugins must be named like this to be linked in and registered; otherwise the import
// in the component below could not find its module.
Q_IMPORT_QML_PLUGIN(Corvalinth_CleanupPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)

using namespace corvalinth;
using corvalinth::screens::cleanup::duplicates::DuplicatesScreenState;

namespace {

// Builds the groups in memory only; no file is created. Group 100 has the size 1,100,000, and its
// second copy is /home/u/Copies1/set3/photo-100.jpg, since 100 % 97 is 3.
std::vector<DuplicateGroup> manyGroups(int count)
{
    std::vector<DuplicateGroup> groups;
    groups.reserve(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        DuplicateGroup group;
        group.id = "group-" + std::to_string(g);
        group.size = 1'000'000 + g * 1'000;
        for (int c = 0; c < 3; ++c) {
            DuplicateFile f;
            f.name = "photo-" + std::to_string(g) + ".jpg";
            f.path = "/home/u/Copies" + std::to_string(c) + "/set" + std::to_string(g % 97) + "/" + f.name;
            f.allocated = group.size;
            f.modified = 1'700'000'000 - g * 3600;
            // One keeper per group leaves two copies to tick, which makes 10,000 for 5,000 groups.
            f.isKeeper = c == 0;
            group.files.push_back(std::move(f));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Durations in milliseconds, one per step.
struct Timing {
    std::vector<double> steps;
    double max() const { return steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end()); }
    double p95() const
    {
        // Must come first: size() - 1 is unsigned and would wrap around for an empty list.
        if (steps.empty())
            return 0;
        auto sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        // The index is rounded down. The 20 idle steps give 0.95 * 19 = 18.05, so index 18, the
        // second longest.
        return sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
    }
};

// One step: the change, then everything the GUI thread does for the frame
// it causes (events, polish, sync and the software render).
template <class Change>
double step(QQuickWindow& window, Change change)
{
    QElapsedTimer timer;
    timer.start();
    change();
    QCoreApplication::processEvents();
    // Grabbing renders the window at once and reads the image back, so the frame falls inside the
    // timing instead of coming later from the event loop.
    window.grabWindow();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, and the graphics API when
    // the first window starts rendering, so both settings come before either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int groupCount = argc > 1 ? std::atoi(argv[1]) : 5000;

    // Declared before the engine, so it is destroyed after it.
    auto model = model::AppModel::make();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import Corvalinth.Cleanup\nDuplicatesScreen {}", QUrl("qrc:/bench/Screen.qml"));
    auto* screen = qobject_cast<QQuickItem*>(component.create());
    if (!screen) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(1160, 780);
    screen->setParentItem(window.contentItem());
    screen->setSize(QSizeF(1160, 780));
    window.show();

    QElapsedTimer load;
    load.start();
    // The groups go in before the state turns to done, so the list is already filled when the
    // screen learns of the result.
    model->duplicates().setGroups(manyGroups(groupCount));
    model->duplicates().setState(model::ScanState::done());
    QCoreApplication::processEvents();
    window.grabWindow();
    const double loadMs = static_cast<double>(load.nsecsElapsed()) / 1e6;

    // Found by type and by object name; if either is missing, the bench ends with status 1 and
    // prints no figures.
    auto* state = screen->findChild<DuplicatesScreenState*>();
    auto* list = screen->findChild<QQuickItem*>(QStringLiteral("duplicateGroupList"));
    if (!state || !list)
        return 1;

    // What a frame costs when nothing changed (render and read-back only).
    Timing idle;
    for (int i = 0; i < 20; ++i)
        idle.steps.push_back(step(window, [] {}));

    Timing selectAll;
    selectAll.steps.push_back(step(window, [&] { state->selectAllButKeepers(); }));
    const auto ticked = model->duplicates().selected().size();

    Timing scroll;
    const double contentHeight = list->property("contentHeight").toDouble();
    for (int i = 0; i < 300; ++i) {
        // Moves 180 pixels per step, 53,820 at the last one, and stops at the content height when
        // the list is shorter.
        const double y = std::min(contentHeight, static_cast<double>(i) * 180.0);
        scroll.steps.push_back(step(window, [&] { list->setProperty("contentY", y); }));
    }
    // A long jump, as dragging the scroll bar does.
    for (double fraction : {0.9, 0.1, 0.5, 1.0, 0.0})
        scroll.steps.push_back(step(window, [&] { list->setProperty("contentY", fraction * contentHeight); }));

    Timing toggle;
    list->setProperty("contentY", 0.5 * contentHeight);
    for (int i = 0; i < 100; ++i) {
        // With 5,000 groups the rows are 2500 to 2505, and the file is 1 or 2, never the keeper at
        // 0. Row and file repeat every six steps, so the same six files are switched back and
        // forth.
        const int row = (groupCount / 2) + (i % 6);
        toggle.steps.push_back(step(window, [&] { state->toggleFile(row, 1 + i % 2); }));
    }
    // Everything at once: Deselect, then Select All but Keepers again.
    Timing bulk;
    double bulkModelMs = 0;
    for (int i = 0; i < 3; ++i) {
        // Three rounds of two changes give six steps, each starting from the opposite selection.
        for (auto change : {&DuplicatesScreenState::deselect, &DuplicatesScreenState::selectAllButKeepers}) {
            bulk.steps.push_back(step(window, [&] {
                QElapsedTimer model;
                model.start();
                (state->*change)();
                // The inner timer covers the selection change alone, without the frame. Comparing
                // it with bulkMaxMs shows how much of a slow step is spent on drawing.
                bulkModelMs = std::max(bulkModelMs, static_cast<double>(model.nsecsElapsed()) / 1e6);
            }));
        }
    }

    std::printf("{\"groups\":%d,\"ticked\":%zu,\"contentHeight\":%.0f,\"loadMs\":%.1f,\"idleFrameMs\":%.1f,"
                "\"selectAllMs\":%.1f,\"scrollMaxMs\":%.1f,\"scrollP95Ms\":%.1f,\"toggleMaxMs\":%.1f,"
                "\"toggleP95Ms\":%.1f,\"bulkMaxMs\":%.1f,\"bulkModelMaxMs\":%.1f}\n",
                groupCount, ticked, contentHeight, loadMs, idle.p95(), selectAll.max(), scroll.max(), scroll.p95(),
                toggle.max(), toggle.p95(), bulk.max(), bulkModelMs);
    // setParentItem sets only the visual parent, which does not own the item, so the screen is
    // deleted by hand while window, engine and model still exist.
    delete screen;
    return 0;
}
