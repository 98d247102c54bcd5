#include "bench/map/map_bench_commands.h"
#include "bench/map/synthetic_trees.h"

#include "kit/theme/theme.h"
#include "screens/understand/map/map_canvas.h"
#include "screens/understand/map/map_painter.h"
#include "screens/understand/map/tile_cache.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace corvalinth::bench {

namespace map = screens::understand::map;

namespace {

const char* textOption(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

bool flag(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

// paint [--tiles N] [--ratio R] [--dark] [--repeat K] [--png FILE]: the base
// layer of a 1200 x 800 map of about N tiles at depth 2, drawn K times.
int mapPaint(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (flag(argc, argv, "--one-thread"))
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    const int wanted = static_cast<int>(option(argc, argv, "--tiles", 3000));
    const double ratio = option(argc, argv, "--ratio", 1);
    const int repeat = static_cast<int>(option(argc, argv, "--repeat", 10));
    const bool dark = flag(argc, argv, "--dark");
    auto tree = treeForTiles(wanted);
    map::TreemapCache cache;
    const auto& tiles = cache.tiles(tree, tree->root(), 1200, 800, 2);
    kit::Theme::instance()->appearance().forceLook(dark ? kit::Look::dark : kit::Look::light);
    const map::MapStyle style = map::MapStyle::fromTheme(*kit::Theme::instance());
    const map::MapScene scene{&tiles, nullptr, {}, &style};
    QImage image;
    const Timings t = timeRuns(repeat, [&] { image = map::draw::renderTiles(scene, 1200, 800, ratio); });
    if (const char* png = textOption(argc, argv, "--png", nullptr))
        image.save(QString::fromLocal8Bit(png));
    std::printf("{\"tiles\":%zu,\"ratio\":%.1f,\"bestMs\":%.2f,\"medianMs\":%.2f}\n", tiles.size(), ratio, t.best,
                t.median);
    return 0;
}

// hover [--tiles N] [--moves M]: a window showing the map canvas with about
// N tiles; the pointer moves over M tiles in turn. Prints the base-layer
// repaints the moves caused (0 is right) and the time from each move to the
// frame that shows it. Run it on a real display (xvfb-run) for frame times.
int mapHover(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int wanted = static_cast<int>(option(argc, argv, "--tiles", 3000));
    const int moves = static_cast<int>(option(argc, argv, "--moves", 200));
    auto tree = treeForTiles(wanted);
    QQuickWindow window;
    window.resize(1200, 800);
    auto* canvas = new map::MapCanvas(window.contentItem());
    canvas->setSize(QSizeF(1200, 800));
    canvas->setFolder(model::NodeRef(tree, tree->root()));
    window.show();
    auto waitFrame = [&] {
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    waitFrame();
    waitFrame();
    const auto& tiles = canvas->cache().current();
    const int before = canvas->baseLayerRepaints();
    std::vector<double> frameMs;
    for (int i = 0; i < moves && !tiles.empty(); ++i) {
        const auto& r = tiles[static_cast<std::size_t>(i * 7919) % tiles.size()].rect;
        const QPointF at(r.x + r.width / 2, r.y + r.height / 2);
        QElapsedTimer timer;
        timer.start();
        QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &move);
        waitFrame();
        frameMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    const double p95 = frameMs.empty() ? 0 : frameMs[frameMs.size() * 95 / 100];
    std::printf("{\"platform\":\"%s\",\"tiles\":%zu,\"moves\":%d,\"baseRepaints\":%d,\"frameMedianMs\":%.2f,"
                "\"frameP95Ms\":%.2f}\n",
                qPrintable(QGuiApplication::platformName()), tiles.size(), moves, canvas->baseLayerRepaints() - before,
                median, p95);
    return 0;
}

} // namespace corvalinth::bench
