import QtQuick
import QtQuick.Controls
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// "Measure" with its menu (the other place, "Choose Folder…"), or "Stop"
// while a scan runs.
Item {
    id: scanMenu

    property bool prominent: false
    signal chooseFolderRequested()

    readonly property bool wholeDisk: Shell.wholeDiskByDefault

    implicitWidth: WindowFacts.scanning ? stop.implicitWidth : measure.implicitWidth + more.implicitWidth + 2
    implicitHeight: 28

    QuietButton {
        id: stop
        anchors.verticalCenter: parent.verticalCenter
        visible: WindowFacts.scanning
        text: qsTr("Stop")
        symbol: "stop.circle"
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Stop measuring")
        ToolTip.delay: 600
        onClicked: AppModel.cancelScan()
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        visible: !WindowFacts.scanning
        spacing: 2

        QuietButton {
            id: measure
            text: qsTr("Measure")
            symbol: "dot.radiowaves.up.forward"
            ToolTip.visible: hovered
            ToolTip.text: scanMenu.wholeDisk
                          ? qsTr("Measure the startup volume (Ctrl+R). The menu holds your home folder and any folder.")
                          : qsTr("Measure your home folder (Ctrl+R). The menu holds the whole disk and any folder.")
            ToolTip.delay: 600
            onClicked: AppModel.startScan(Shell.defaultScanPath())
        }
        QuietButton {
            id: more
            text: ""
            symbol: "chevron.down"
            Accessible.name: qsTr("More places to measure")
            onClicked: places.popup(more, 0, more.height + 4)

            Menu {
                id: places
                MenuItem {
                    text: scanMenu.wholeDisk ? qsTr("Home Folder") : qsTr("Whole Disk")
                    onTriggered: AppModel.startScan(scanMenu.wholeDisk ? Shell.homeFolder : "/")
                }
                MenuItem {
                    text: qsTr("Choose Folder…")
                    onTriggered: scanMenu.chooseFolderRequested()
                }
            }
        }
    }
}
