/*
 * Shows the storage map screen in a window over a generated tree and runs the event loop until a
 * timer ends it. The model gets its path and tree before the QML component is created.
 */
#include "bench/map/map_bench_commands.h"
#include "bench/map/synthetic_trees.h"

#include "model/app_model.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// A static QML plugin has to be named in the program, or the linker may drop it and the import
// below fails.
Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)

namespace corvalinth::bench {

// show [--tiles N] [--seconds S]: the storage map screen in a window over a
// synthetic tree, for looking at it and for reading it with assistive tools.
int mapShow(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int wanted = static_cast<int>(option(argc, argv, "--tiles", 60));
    const int seconds = static_cast<int>(option(argc, argv, "--seconds", 30));
    auto model = model::AppModel::make();
    auto tree = treeForTiles(wanted);
    model->setScanRootPath("/bench/tiles");
    model->setRoot(model::NodeRef(tree, tree->root()));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import Corvalinth.Understand\nStorageMapScreen {}", QUrl(QStringLiteral("qrc:/bench/Show.qml")));
    auto* screen = qobject_cast<QQuickItem*>(component.create());
    // Null when the QML does not compile, a module is missing or the root is not an item.
    if (!screen) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.setTitle(QStringLiteral("Storage Map"));
    window.resize(1160, 700);
    screen->setParentItem(window.contentItem());
    screen->setSize(QSizeF(1160, 700));
    window.show();
    // The default of 30 becomes 30000 ms. Closing the window ends the loop sooner.
    QTimer::singleShot(seconds * 1000, &app, &QGuiApplication::quit);
    return app.exec();
}

} // namespace corvalinth::bench
