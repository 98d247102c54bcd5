import QtQuick
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The detail column's content: the selected pane's screen, made afresh each
// time the pane is chosen, and the drop target for folders.
Item {
    id: detail


    readonly property string pane: WindowFacts.pane
    // The pane the window showed before, "" until it shows one.
    property string shownPane: ""
    onPaneChanged: {
        if (detail.shownPane.length > 0)
            screen.shownOnce = true
        detail.shownPane = detail.pane
    }
    property bool dropTargeted: false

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
        property bool shownOnce: false
        anchors.fill: parent
        // The first screen is made while the window is already up, in steps
        // between frames, so the window answers its window manager without
        // waiting for it; a pane chosen later is made at once (choosing one
        // while the first is still being made finishes it at once too).
        asynchronous: !shownOnce
        source: screens.screen(detail.pane)
        onLoaded: shownOnce = true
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
