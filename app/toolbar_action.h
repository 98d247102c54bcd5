#pragma once

#include "app/measure_state.h"

#include <string>

namespace corvalinth::app {

// The pane's own action at the trailing end of the toolbar.
enum class ToolbarActionKind { scanMenu, compareAgain, stopApps, rescanApps, rescanJunk };

struct ToolbarAction {
    ToolbarActionKind kind = ToolbarActionKind::scanMenu;
    std::string label; // empty for the scan menu, which brings its own
    std::string symbol;
    std::string help;
    bool disabledWhileRemoving = false;
};

ToolbarAction toolbarAction(const std::string& pane, MeasureState duplicateState, MeasureState appsState,
                            MeasureState junkState);

// The scan menu's help, which names what "Measure" scans and what the menu
// holds.
std::string scanMenuHelp(bool wholeDiskByDefault);

} // namespace corvalinth::app
