pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// A node_modules folder: checkbox, project name, how old the install and
// the project are (accent when idle), path, size and Show in Folder.
Item {
    id: row

    required property var item
    required property JunkCard card
    required property RowHover hover
    // One context menu for the whole screen.
    required property RowActionsMenu menu

    objectName: "junkFolderRow_" + item.title
    implicitHeight: line.implicitHeight + 10

    Rectangle {
        anchors.fill: parent
        color: row.hover.hovered === row.item.key ? Theme.subtleFill : "transparent"
    }
    HoverHandler {
        onHoveredChanged: hovered ? row.hover.enter(row.item.key) : row.hover.leave(row.item.key)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menu.popupFor(row.item.path)
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 10

        TickBox {
            name: row.item.checkName
            ticked: row.item.checked
            onClicked: row.card.toggle(row.item.index)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: row.item.title
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                }
                Text {
                    Layout.fillWidth: true
                    text: row.item.detailText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: row.item.idle ? Theme.accent : Theme.textTertiary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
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
