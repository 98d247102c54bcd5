import QtQuick
import Corvalinth.Kit

// A small upper-case caption above a group.
Item {
    id: eyebrow

    required property string text
    required property color tint

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    baselineOffset: label.baselineOffset
    Accessible.role: Accessible.StaticText
    Accessible.name: eyebrow.text

    Text {
        id: label
        width: eyebrow.width
        text: KitFormat.upper(eyebrow.text)
        textFormat: Text.PlainText
        font: Theme.withLetterSpacing(Theme.captionStrongFont, 0.6)
        color: eyebrow.tint
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
