import QtQuick
import Corvalinth.Kit

// A thin bar filled to one fraction (never less than 2 wide).
Item {
    id: bar

    required property real fraction
    required property color tint

    implicitHeight: 4
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.hairline
    }
    Rectangle {
        height: parent.height
        radius: height / 2
        width: StatusText.sizeBarFill(bar.fraction, bar.width)
        color: Theme.withOpacity(bar.tint, 0.8)
    }
}
