import QtQuick
import Corvalinth.Kit

// A thin determinate progress bar: `value` of `total`.
Item {
    id: bar

    required property real value
    required property real total
    property color tint: Theme.accent

    implicitWidth: 120
    implicitHeight: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(value) + " of " + Math.round(total)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.hairline
    }
    Rectangle {
        height: parent.height
        radius: height / 2
        color: bar.tint
        width: bar.total > 0 ? parent.width * Math.max(0, Math.min(1, bar.value / bar.total)) : 0
    }
}
