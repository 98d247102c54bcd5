import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The line above the largest files: its title and a hint.
Item {
    id: title

    required property bool shown
    required property string text
    required property string hint

    implicitHeight: shown ? row.implicitHeight + 28 : 20

    RowLayout {
        id: row
        visible: title.shown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 20
        Eyebrow {
            text: title.text
            tint: Theme.textTertiary
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            text: title.hint
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
        }
    }
}
