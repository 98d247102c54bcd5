/*
 * Logs three start-up moments, each at most once, by looking at the window's state after the
 * frames it shows. The later moments may come many frames after the first or, for the map, not at
 * all.
 */
#include "app/startup_trace.h"

#include "model/app_model.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace corvalinth::app {

Q_LOGGING_CATEGORY(startupLog, "corvalinth.startup", QtWarningMsg)

void traceStartUp(QQuickWindow& window)
{
    // With info messages off nothing is connected, so frames cost nothing extra.
    if (!startupLog().isInfoEnabled())
        return;
    // The flags are shared because the lambda's own captures are constant; they live as long as
    // the connection.
    auto firstFrame = std::make_shared<bool>(false);
    auto builtFrame = std::make_shared<bool>(false);
    auto mapFrame = std::make_shared<bool>(false);
    // The render thread may send this signal; naming the window as context runs the lambda on the
    // window's thread.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window, firstFrame, builtFrame, mapFrame] {
        if (!*firstFrame) {
            *firstFrame = true;
            qCInfo(startupLog, "first frame");
        }
        // The window shows before what it holds is built (menus included).
        if (!*builtFrame) {
            const QObject* body = window.findChild<QObject*>(QStringLiteral("windowBody"));
            if (!body)
                body = window.contentItem()->findChild<QObject*>(QStringLiteral("windowBody"));
            if (body && body->property("status").toInt() == 1) { // Loader.Ready
                *builtFrame = true;
                qCInfo(startupLog, "first frame with the menus and panes");
            }
        }
        const model::AppModel* model = model::AppModel::instance();
        if (!*mapFrame && model && model->pane() == model::Pane::Treemap && !model->root().isNull()) {
            *mapFrame = true;
            qCInfo(startupLog, "map frame with a tree of %lld files", qlonglong(model->root().storedFileCount()));
        }
    });
}

} // namespace corvalinth::app
