import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit

// One cost class of the legend: dot, title over subtitle, and its bytes;
// clicking opens the screen that holds the most of it. Its implicit width
// holds all its texts; given less, the title and subtitle end in "…" and
// the figure keeps its place, so nothing reaches past the entry.
T.Button {
    id: entry

    required property var entry

    objectName: "legendEntry_" + entry.entry.cost
    hoverEnabled: true
    padding: 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: entry.entry.title
    // Its figure is heard too, as the tooltip says it.
    Accessible.description: entry.entry.help
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: entry.entry.help

    contentItem: RowLayout {
        spacing: 10
        Rectangle {
            implicitWidth: 8
            implicitHeight: 8
            radius: Theme.smallRadius
            color: entry.entry.cost === "review" ? Theme.danger : Theme.warning
        }
        ColumnLayout {
            // The one part that gives way when the entry is short of room.
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.maximumWidth: implicitWidth
            spacing: 1
            Text {
                objectName: "legendTitle"
                Layout.fillWidth: true
                text: entry.entry.title
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "legendSubtitle"
                Layout.fillWidth: true
                text: entry.entry.subtitle
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textTertiary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Text {
            objectName: "legendFigure"
            text: entry.entry.figure
            textFormat: Text.PlainText
            font: Theme.smallNumberFont
            color: Theme.textPrimary
        }
    }
    background: Rectangle {
        radius: Theme.capsuleRadius
        color: Theme.withOpacity(Theme.textPrimary, entry.pressed ? 0.09 : 0.05)

        FocusRing {
            shown: entry.visualFocus
            cornerRadius: parent.radius
        }
    }
}
