import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The menus and their keyboard shortcuts. Every item acts through the model
// or the shell; the menus keep no state.
MenuBar {
    id: bar

    required property bool sidebarShown

    signal toggleSidebar()
    signal quitRequested()
    signal settingsRequested()
    signal aboutRequested()
    signal chooseFolderRequested()

    background: Rectangle {
        implicitHeight: 30
        color: Theme.sidebarSurface

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Theme.hairlineWidth
            color: Theme.hairline
        }
    }
    component AppMenu: ShortcutMenu {
        delegate: Component {
            ShortcutMenuItem {}
        }
        background: Rectangle {
            implicitWidth: 300
            color: Theme.raisedSurface
            border.width: Theme.hairlineWidth
            border.color: Theme.strongHairline
            radius: 6
        }
    }

    delegate: MenuBarItem {
        id: item
        contentItem: Text {
            text: item.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textPrimary
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: item.highlighted ? Theme.subtleFill : "transparent"
        }
    }

    AppMenu {
        title: qsTr("File")
        Action {
            text: qsTr("Preferences…")
            shortcut: "Ctrl+,"
            onTriggered: bar.settingsRequested()
        }
        MenuSeparator {}
        Action {
            text: qsTr("Quit")
            shortcut: "Ctrl+Q"
            onTriggered: bar.quitRequested()
        }
    }

    AppMenu {
        id: viewMenu
        objectName: "viewMenu"
        title: qsTr("View")
        Action {
            text: bar.sidebarShown ? qsTr("Hide Sidebar") : qsTr("Show Sidebar")
            onTriggered: bar.toggleSidebar()
        }
        MenuSeparator {}

        // One item per pane, in the panes' own order, Ctrl+1 to Ctrl+7.
        // They are made here, at once and in that order, once the items
        // above are in: items made in steps while the window builds would
        // be added in whatever order they happened to finish.
        Component {
            id: paneItem
            ShortcutMenuItem {
                id: paneMenuItem
                required property var pane
                objectName: "viewMenuPane-" + pane.raw
                action: Action {
                    text: paneMenuItem.pane.title
                    shortcut: "Ctrl+" + (paneMenuItem.pane.value + 1)
                    onTriggered: AppModel.pane = paneMenuItem.pane.value
                }
            }
        }
        Component.onCompleted: {
            for (const pane of WindowFacts.panes)
                viewMenu.addItem(paneItem.createObject(viewMenu.contentItem, { pane: pane }) as ShortcutMenuItem)
        }
    }

    AppMenu {
        title: qsTr("Scan")
        Action {
            text: qsTr("Scan Default Location")
            shortcut: "Ctrl+R"
            onTriggered: Shell.scanDefaultLocation()
        }
        Action {
            text: qsTr("Scan Whole Disk")
            shortcut: "Ctrl+Shift+D"
            onTriggered: AppModel.startScan("/")
        }
        Action {
            text: qsTr("Choose Folder…")
            shortcut: "Ctrl+O"
            onTriggered: bar.chooseFolderRequested()
        }
        MenuSeparator {}
        Action {
            text: qsTr("Stop")
            shortcut: "Ctrl+."
            enabled: WindowFacts.scanning
            onTriggered: AppModel.cancelScan()
        }
        MenuSeparator {}
        Action {
            text: qsTr("Find…")
            shortcut: "Ctrl+F"
            onTriggered: AppModel.search.requestFocus()
        }
        Action {
            text: qsTr("Open Trash in File Manager")
            shortcut: "Ctrl+Shift+T"
            onTriggered: Desktop.openTrash()
        }
    }

    AppMenu {
        title: qsTr("Help")
        Action {
            text: qsTr("Release Notes…")
            onTriggered: Desktop.openLink(Shell.checkForNewerVersion())
        }
        Action {
            text: qsTr("Report a Problem…")
            onTriggered: Shell.reportProblem()
        }
        MenuSeparator {}
        Action {
            text: qsTr("Privacy…")
            onTriggered: Desktop.openLink(Shell.privacyLink)
        }
        MenuSeparator {}
        Action {
            text: qsTr("Check for a Newer Version…")
            onTriggered: Desktop.openLink(Shell.checkForNewerVersion())
        }
        Action {
            text: qsTr("About Corvalinth")
            onTriggered: bar.aboutRequested()
        }
    }
}
