import QtQuick

// The screen of every pane, by the pane's raw name (WindowFacts.pane), as
// the file a Loader makes it from. Named by file rather than declared as
// components: a declared component is compiled with the window, imports
// and all, so every screen would be loaded before the window's first frame;
// by file, a screen is compiled when its pane is first chosen.
QtObject {
    function screen(pane: string): url {
        switch (pane) {
        case "overview": return "qrc:/qt/qml/Corvalinth/Understand/overview/OverviewScreen.qml"
        case "treemap": return Qt.resolvedUrl("MapPane.qml")
        case "monitor": return Qt.resolvedUrl("MonitorPane.qml")
        case "search": return "qrc:/qt/qml/Corvalinth/Understand/search/SearchScreen.qml"
        case "duplicates": return "qrc:/qt/qml/Corvalinth/Cleanup/duplicates/DuplicatesScreen.qml"
        case "devJunk": return "qrc:/qt/qml/Corvalinth/Cleanup/junk/DevJunkScreen.qml"
        case "apps": return "qrc:/qt/qml/Corvalinth/Cleanup/apps/AppsScreen.qml"
        }
        return ""
    }
}
