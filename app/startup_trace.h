#pragma once

#include <QLoggingCategory>

class QQuickWindow;

namespace corvalinth::app {

// "corvalinth.startup": moments of the start-up for the start-up benchmark
// (bench/startup.sh), silent unless Qt's logging rules switch it on
// (QT_LOGGING_RULES="corvalinth.startup.info=true"): the first frame of the
// main window, its first frame with the menus and panes built, and the first
// frame that shows the storage map with a tree.
Q_DECLARE_LOGGING_CATEGORY(startupLog)

void traceStartUp(QQuickWindow& window);

} // namespace corvalinth::app
