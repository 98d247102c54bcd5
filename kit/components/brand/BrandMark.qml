import QtQuick
import Corvalinth.Kit

// The product's logo: three rounded tiles filling a square of `size`.
Item {
    id: mark

    property real size: 19
    property bool monochrome: false

    readonly property color baseColor: monochrome ? Theme.textSecondary : Theme.accent
    readonly property var tiles: StatusText.brandTiles(size, baseColor)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Repeater {
        model: mark.tiles
        Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: modelData.radius
            color: modelData.color
        }
    }
}
