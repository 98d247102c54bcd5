#pragma once

#include <array>
#include <string_view>

// Every pane of the main window: its raw name, its title (window title,
// sidebar, rail, View menu), its symbol, and the screen component that shows
// it (module, type and the inputs it is given; the window shows the empty
// state while the module holds no such type).
namespace corvalinth::shell {

struct PaneEntry {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    std::string_view screenModule;
    std::string_view screenType;
    std::string_view screenInputs = {}; // QML property bindings, e.g. "monitor: Shell.monitor"
};

// In the panes' own order (the rail and the View menu follow it).
inline constexpr std::array<PaneEntry, 7> kPanes{{
    {"overview", "Overview", "chart.pie", "Corvalinth.Understand", "OverviewScreen"},
    {"treemap", "Storage Map", "square.grid.3x3.topleft.filled", "Corvalinth.Understand", "StorageMapScreen"},
    {"monitor", "System Monitor", "waveform.path.ecg", "Corvalinth.Understand", "SystemMonitorScreen",
     "monitor: Shell.monitor"},
    {"search", "Search", "magnifyingglass", "Corvalinth.Understand", "SearchScreen"},
    {"duplicates", "Duplicates", "doc.on.doc", "Corvalinth.Cleanup", "DuplicatesScreen"},
    {"devJunk", "Developer Junk", "hammer", "Corvalinth.Cleanup", "DevJunkScreen"},
    {"apps", "Apps & Leftovers", "app.badge", "Corvalinth.Cleanup", "AppsScreen"},
}};

// The sidebar's two sections; "Clean up" lists Developer Junk before Duplicates.
inline constexpr std::array<std::string_view, 4> kUnderstandPanes{"overview", "treemap", "monitor", "search"};
inline constexpr std::array<std::string_view, 3> kCleanUpPanes{"devJunk", "duplicates", "apps"};

} // namespace corvalinth::shell
