#pragma once

#include <array>
#include <string_view>

// Every pane of the main window: its raw name, its title (window title,
// sidebar, rail, View menu) and its symbol. The screen each pane shows is
// declared in PaneScreens.qml.
namespace corvalinth::app {

struct PaneEntry {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
};

// In the panes' own order (the rail and the View menu follow it).
inline constexpr std::array<PaneEntry, 7> kPanes{{
    {"overview", "Overview", "chart.pie"},
    {"treemap", "Storage Map", "square.grid.3x3.topleft.filled"},
    {"monitor", "System Monitor", "waveform.path.ecg"},
    {"search", "Search", "magnifyingglass"},
    {"duplicates", "Duplicates", "doc.on.doc"},
    {"devJunk", "Developer Junk", "hammer"},
    {"apps", "Apps & Leftovers", "app.badge"},
}};

// The sidebar's two sections; "Clean up" lists Developer Junk before Duplicates.
inline constexpr std::array<std::string_view, 4> kUnderstandPanes{"overview", "treemap", "monitor", "search"};
inline constexpr std::array<std::string_view, 3> kCleanUpPanes{"devJunk", "duplicates", "apps"};

} // namespace corvalinth::app
