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
        { label: qsTr("Used"), share: WindowFacts.diskUsed / total, color: WindowFacts.lowOnSpace ? Theme.danger : Theme.textQuaternary },
        { label: qsTr("Can be freed"), share: WindowFacts.diskFreeable / total, color: Theme.accent },
        { label: qsTr("Free"), share: WindowFacts.diskFree / total, color: Theme.hairline }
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
                    id: part
                    required property var modelData
                    width: Math.max(0, (part.parent?.width ?? 0) * part.modelData.share - 1.5)
                    height: part.parent?.height ?? 0
                    visible: part.modelData.share > 0
                    color: part.modelData.color
                }
            }
        }
    }
}
