import QtQuick
import Corvalinth.Kit

// A value over its label.
Column {
    id: stat

    required property string value
    required property string label
    required property color tint

    spacing: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: value + " " + label

    Text {
        text: stat.value
        textFormat: Text.PlainText
        font: Theme.withWeight(Theme.digitsBodyFont, Font.DemiBold)
        color: stat.tint
    }
    Text {
        text: stat.label
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textTertiary
    }
}
