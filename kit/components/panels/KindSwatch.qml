import QtQuick
import Corvalinth.Kit

// The colour key of a file kind (its raw value 0-9): a small rounded square.
Rectangle {
    required property int kind

    implicitWidth: Theme.swatchSize
    implicitHeight: Theme.swatchSize
    width: Theme.swatchSize
    height: Theme.swatchSize
    radius: Theme.swatchRadius
    color: Theme.kindColor(kind)
}
