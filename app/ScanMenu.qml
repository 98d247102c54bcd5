import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The toolbar's "Measure" button with its menu (the other place, or any
// folder), which turns into "Stop" while a scan runs. The menu's items show
// the Scan menu's shortcuts for the same scans.
Item {
    id: scanMenu

    // The stored choice of what "Measure" scans.
    required property bool wholeDiskByDefault
    // The home folder's bytes.
    required property var homeFolder
    property bool prominent: false

    readonly property bool scanning: WindowFacts.scanning
    readonly property string help: WindowFacts.scanMenuHelp(wholeDiskByDefault)

    // The folder chooser, loaded the first time it is asked for.
    function chooser(): var {
        folderChooser.active = true
        return folderChooser.item
    }

    function measureDefault() {
        AppModel.startScan(wholeDiskByDefault ? "/" : homeFolder)
    }

    implicitWidth: scanning ? stopButton.implicitWidth : measureRow.implicitWidth
    implicitHeight: scanning ? stopButton.implicitHeight : measureRow.implicitHeight

    QuietButton {
        id: stopButton
        visible: scanMenu.scanning
        text: "Stop"
        symbol: "stop.circle"
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: "Stop measuring"
        onClicked: AppModel.cancelScan()
    }

    Row {
        id: measureRow
        visible: !scanMenu.scanning
        spacing: 1

        PrimaryButton {
            visible: scanMenu.prominent
            large: true
            text: "Measure"
            symbol: "dot.radiowaves.up.forward"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: scanMenu.help
            onClicked: scanMenu.measureDefault()
        }
        QuietButton {
            visible: !scanMenu.prominent
            text: "Measure"
            symbol: "dot.radiowaves.up.forward"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: scanMenu.help
            onClicked: scanMenu.measureDefault()
        }
        QuietButton {
            id: menuButton
            large: scanMenu.prominent
            symbol: "chevron.down"
            text: ""
            Accessible.name: "Measure options"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: scanMenu.help
            onClicked: menu.popup(menuButton, 0, menuButton.height)
        }
    }

    ShortcutMenu {
        id: menu
        ShortcutMenuItem {
            objectName: "scanMenuOtherPlace"
            text: scanMenu.wholeDiskByDefault ? "Home Folder" : "Whole Disk"
            keys: scanMenu.wholeDiskByDefault ? "" : "Ctrl+Shift+D"
            onTriggered: AppModel.startScan(scanMenu.wholeDiskByDefault ? scanMenu.homeFolder : "/")
        }
        ShortcutMenuItem {
            objectName: "scanMenuChooseFolder"
            text: "Choose Folder\u2026"
            keys: "Ctrl+O"
            onTriggered: scanMenu.chooser().open()
        }
    }

    // Loaded by name when first asked for (see FolderChooser).
    Loader {
        id: folderChooser
        objectName: "scanMenuFolderChooser"
        active: false
        source: "FolderChooser.qml"
        onLoaded: folderChooser.item.transientParent = scanMenu.Window.window
    }
}
