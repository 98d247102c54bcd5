import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A large folder worth a look: measured, never offered for removal, so it
// has no checkbox. A delegate of the card's rows, one property per role.
Item {
    id: row

    required property string title
    required property string tool
    // The path's bytes: the key of every action on the row.
    required property var path
    required property double size
    required property string ageText
    required property bool ageAccent
    required property string consequence

    implicitHeight: line.implicitHeight + 16

    Hairline {
        width: row.width
        inset: 12
    }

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
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                }
                Text {
                    visible: text.length > 0
                    text: row.tool
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                }
                Text {
                    visible: text.length > 0
                    text: row.ageText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: row.ageAccent ? Theme.accent : Theme.textTertiary
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.consequence
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            PathText {
                Layout.fillWidth: true
                path: row.path
            }
        }
        SizeText {
            Layout.leftMargin: 8
            bytes: row.size
            tint: Theme.textPrimary
        }
        RevealButton {
            path: row.path
        }
    }
}
