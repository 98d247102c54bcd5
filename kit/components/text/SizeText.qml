import QtQuick
import Corvalinth.Kit

// A byte count in a right-aligned column 84 wide, so sizes line up.
Item {
    id: size

    required property real bytes
    required property color tint

    readonly property string shown: KitFormat.bytes(bytes)

    implicitWidth: 84
    implicitHeight: label.implicitHeight
    baselineOffset: label.baselineOffset
    Accessible.role: Accessible.StaticText
    Accessible.name: shown

    Text {
        id: label
        anchors.fill: parent
        text: size.shown
        textFormat: Text.PlainText
        font: Theme.smallNumberFont
        color: size.tint
        horizontalAlignment: Text.AlignRight
        maximumLineCount: 1
    }
}
