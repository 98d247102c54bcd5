import QtQuick
import Corvalinth.Kit

// The line between the inspector's sections, with 14 points of room above and below.
Item {
    implicitHeight: 29
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Theme.hairline
    }
}
