import QtQuick
import Corvalinth.App
import Corvalinth.Kit

// The detail column's content: the selected pane's screen, made afresh each
// time the pane is chosen, and the drop target for folders.
Item {
    id: detail

    readonly property string pane: WindowFacts.pane
    property bool dropTargeted: false
    // Whether the pane's screen is made. The window makes what it holds in
    // steps once it shows, then the first screen, at once: a screen made in
    // steps between frames could be left with its grids unlaid out.
    property bool showsScreen: true
    // The first screen's files are read and its types loaded on the engine's
    // loader thread while the window builds the rest; making it then only
    // creates it.
    property Component firstScreen: null
    Component.onCompleted: detail.firstScreen = Qt.createComponent(screens.screen(detail.pane), Component.Asynchronous)

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    PaneScreens {
        id: screens
    }

    Loader {
        id: screen
        objectName: "paneScreenLoader"
        anchors.fill: parent
        active: detail.showsScreen
        source: screens.screen(detail.pane)
    }

    DropArea {
        id: drop
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => {
            detail.dropTargeted = drag.hasUrls
            drag.accepted = drag.hasUrls
        }
        onExited: detail.dropTargeted = false
        onDropped: dropped => {
            detail.dropTargeted = false
            if (!Shell.scanFirstFolder(dropped.urls)) {
                dropped.accepted = false
                return
            }
            dropped.accept(Qt.CopyAction)
        }
    }

    // The drop highlight: an accent outline inside the pane while a drag
    // with items hovers over it.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 14
        color: "transparent"
        border.width: 2.5
        border.color: Theme.accent
        opacity: detail.dropTargeted ? 1 : 0
        visible: opacity > 0
        Accessible.ignored: true

        Behavior on opacity {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: 150 }
        }
    }
}
