import QtQuick
import Corvalinth.App
import Corvalinth.Cleanup
import Corvalinth.Understand

// The screen of every pane, one component each, by the pane's raw name
// (WindowFacts.pane). A component builds nothing until a Loader shows it,
// so only the pane on screen exists.
QtObject {
    id: screens

    readonly property Component overview: Component {
        OverviewScreen {}
    }
    readonly property Component treemap: Component {
        MapPane {}
    }
    readonly property Component monitor: Component {
        SystemMonitorScreen {
            monitor: Shell.monitor
        }
    }
    readonly property Component search: Component {
        SearchScreen {}
    }
    readonly property Component duplicates: Component {
        DuplicatesScreen {}
    }
    readonly property Component devJunk: Component {
        DevJunkScreen {}
    }
    readonly property Component apps: Component {
        AppsScreen {}
    }

    function screen(pane: string): Component {
        switch (pane) {
        case "overview": return screens.overview
        case "treemap": return screens.treemap
        case "monitor": return screens.monitor
        case "search": return screens.search
        case "duplicates": return screens.duplicates
        case "devJunk": return screens.devJunk
        case "apps": return screens.apps
        }
        return null
    }
}
