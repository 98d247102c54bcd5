pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// One list of a receipt: a heading and its lines, each line read out by a
// screen reader with the heading's meaning as its description. Hidden when
// there is no line.
ColumnLayout {
    id: list

    required property string heading
    required property var lines
    // What each line is, for a screen reader ("Moved to the Trash").
    required property string lineDescription

    visible: lines.length > 0
    Layout.leftMargin: 14
    Layout.rightMargin: 14
    spacing: 2

    Text {
        Layout.fillWidth: true
        text: list.heading
        textFormat: Text.PlainText
        font: Theme.captionStrongFont
        color: Theme.textPrimary
        maximumLineCount: 1
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Repeater {
        model: list.lines
        Text {
            required property string modelData
            Layout.fillWidth: true
            text: modelData
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            elide: Text.ElideMiddle
            maximumLineCount: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.description: list.lineDescription
        }
    }
}
