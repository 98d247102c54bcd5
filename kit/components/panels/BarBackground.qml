import QtQuick
import Corvalinth.Kit

// The bar background: the panel material (solid surface here) with a
// 1-pixel hairline along the bottom edge.
Rectangle {
    color: Theme.panelMaterial

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.hairlineWidth
        color: Theme.hairline
    }
}
