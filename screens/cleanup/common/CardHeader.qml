import QtQuick
import Corvalinth.Kit

// A card's header line with the coloured stripe over its leading edge and
// the card's total at its end.
Item {
    id: header

    required property string title
    property string detail: ""
    required property string total
    required property color stripe

    implicitHeight: table.implicitHeight

    TableHeader {
        id: table
        width: header.width
        title: header.title
        detail: header.detail

        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: header.total
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: Theme.textTertiary
        }
    }
    Rectangle {
        x: 0
        y: 12
        width: 3
        height: Math.max(0, header.height - 24)
        radius: Theme.swatchRadius
        color: header.stripe
    }
}
