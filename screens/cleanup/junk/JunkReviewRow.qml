import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A large folder worth a look: measured, never offered for removal, so it
// has no checkbox.
Item {
    id: row

    required property var item

    implicitHeight: line.implicitHeight + 16

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 7
                Text {
                    text: row.item.title
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                }
                Text {
                    visible: text.length > 0
                    text: row.item.tool
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                }
                Text {
                    visible: text.length > 0
                    text: row.item.ageText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: row.item.ageAccent ? Theme.accent : Theme.textTertiary
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.item.consequence
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            PathText {
                Layout.fillWidth: true
                path: row.item.path
            }
        }
        SizeText {
            Layout.leftMargin: 8
            bytes: row.item.size
            tint: Theme.textPrimary
        }
        RevealButton {
            path: row.item.path
        }
    }
}
