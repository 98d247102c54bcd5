import QtQuick
import Corvalinth.Kit

// One legend entry of a split bar: swatch, label, size.
Row {
    id: item

    required property var part

    spacing: 5
    Accessible.role: Accessible.StaticText
    Accessible.name: part.label + ", " + KitFormat.bytes(part.bytes)

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        radius: 2
        color: item.part.color
    }
    Text {
        text: item.part.label
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
    }
    Text {
        text: KitFormat.bytes(item.part.bytes)
        textFormat: Text.PlainText
        font: Theme.digitsCaptionFont
        color: Theme.textTertiary
    }
}
