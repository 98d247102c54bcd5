import QtQuick
import Corvalinth.Kit

// A value over its label.
Column {
    id: stat

    required property string value
    required property string label
    required property color tint

    // What assistive technology hears. A view that reads it as part of its
    // own element (a working state's readout) sets `spokenByParent`.
    readonly property string spoken: value + " " + label
    property bool spokenByParent: false

    spacing: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: spoken
    Accessible.ignored: spokenByParent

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
