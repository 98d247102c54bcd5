import QtQuick
import Corvalinth.Kit

// A 1-pixel separator, starting `inset` from the leading edge.
Item {
    id: line

    property real inset: 0

    implicitHeight: Theme.hairlineWidth
    height: Theme.hairlineWidth

    Rectangle {
        x: line.inset
        width: Math.max(0, line.width - line.inset)
        height: parent.height
        color: Theme.hairline
    }
}
