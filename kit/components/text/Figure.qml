import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A large value beside its label, on one baseline.
RowLayout {
    id: figure

    required property string value
    required property string label
    required property color tint

    spacing: 7
    Accessible.role: Accessible.StaticText
    Accessible.name: value + " " + label

    Text {
        Layout.alignment: Qt.AlignBaseline
        text: figure.value
        textFormat: Text.PlainText
        font: Theme.largeNumberFont
        color: figure.tint
    }
    Text {
        Layout.alignment: Qt.AlignBaseline
        text: figure.label
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textSecondary
    }
}
