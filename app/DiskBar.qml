import QtQuick
import QtQuick.Controls
import Corvalinth.App
import Corvalinth.Kit

// The disk card's bar: used, can be freed, free, over the volume's total.
Item {
    id: bar

    implicitHeight: 5
    readonly property real total: Math.max(WindowFacts.diskTotal, 1)
    readonly property var parts: [
        { label: qsTr("Used"), bytes: WindowFacts.diskUsed, color: WindowFacts.lowOnSpace ? Theme.danger : Theme.textQuaternary },
        { label: qsTr("Can be freed"), bytes: WindowFacts.diskFreeable, color: Theme.accent },
        { label: qsTr("Free"), bytes: WindowFacts.diskFree, color: Theme.hairline }
    ]
    Accessible.role: Accessible.Indicator
    Accessible.name: WindowFacts.shareHelp

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: Theme.hairline
        clip: true

        Row {
            anchors.fill: parent
            spacing: 1.5

            Repeater {
                model: bar.parts
                delegate: Rectangle {
                    required property var modelData
                    width: Math.max(0, bar.width * modelData.bytes / bar.total - 1.5)
                    height: bar.height
                    visible: modelData.bytes > 0
                    color: modelData.color
                }
            }
        }
    }
}
