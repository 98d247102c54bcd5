import QtQuick
import Corvalinth.Kit

// The product's mark: three rounded tiles in a square of `size`.
Item {
    id: mark

    property real size: 18
    property bool monochrome: false
    readonly property color tint: monochrome ? Theme.textSecondary : Theme.accent

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        x: 0
        y: 0
        width: 0.6 * mark.size
        height: 0.62 * mark.size
        radius: 0.13 * mark.size
        color: mark.tint
    }
    Rectangle {
        x: 0.685 * mark.size
        y: 0
        width: 0.315 * mark.size
        height: 0.62 * mark.size
        radius: 0.13 * mark.size
        color: Theme.withOpacity(mark.tint, 0.5)
    }
    Rectangle {
        x: 0
        y: 0.705 * mark.size
        width: mark.size
        height: 0.295 * mark.size
        radius: 0.13 * mark.size
        color: Theme.withOpacity(mark.tint, 0.74)
    }
}
