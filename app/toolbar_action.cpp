/*
 * Picks the toolbar's action from the pane's raw name and the three measuring states. A state
 * counts only while its own pane is shown.
 */
#include "app/toolbar_action.h"

namespace corvalinth::app {

ToolbarAction toolbarAction(const std::string& pane, MeasureState duplicateState, MeasureState appsState,
                            MeasureState junkState)
{
    if (pane == "duplicates" && duplicateState == MeasureState::done)
        return {ToolbarActionKind::compareAgain, "Compare Again", "arrow.clockwise", "Compare the scanned files again",
                false};
    if (pane == "apps" && appsState == MeasureState::scanning)
        return {ToolbarActionKind::stopApps, "Stop", "stop.fill", "Stop after the item being measured", false};
    // The trailing true sets disabledWhileRemoving, which the other actions leave off.
    if (pane == "apps" && appsState == MeasureState::done)
        return {ToolbarActionKind::rescanApps, "Rescan", "arrow.clockwise", "Measure the installed applications again",
                true};
    if (pane == "devJunk" && junkState == MeasureState::done)
        return {ToolbarActionKind::rescanJunk, "Rescan", "arrow.clockwise", "Measure the caches again", false};
    // The default action is the scan menu with empty texts. The duplicates pane ends here while it
    // is still scanning, as does any pane not named above.
    return {};
}

std::string scanMenuHelp(bool wholeDiskByDefault)
{
    return wholeDiskByDefault ? "Measure the whole disk (Ctrl+R). The menu holds your home folder and any folder."
                              : "Measure your home folder (Ctrl+R). The menu holds the whole disk and any folder.";
}

} // namespace corvalinth::app
