pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// A node_modules folder: checkbox (or why it can't be ticked), project
// name, how old the install and the project are (accent when idle), what
// its shared files free, path, size and Show in Folder.
// A delegate of the card's rows, one property per role.
Item {
    id: row

    required property int index
    required property string title
    // The path's bytes: the key of every action on the row.
    required property var path
    required property double size
    required property string detailText
    required property bool idle
    required property bool checked
    required property string checkName
    required property bool removable
    required property string notRemovableReason
    required property string sharedNote

    property JunkCard card
    property RowHover hover
    // One context menu for the whole screen.
    property RowActionsMenu menu

    objectName: "junkFolderRow_" + title
    implicitHeight: line.implicitHeight + 10

    Hairline {
        width: row.width
        inset: 12
    }

    Rectangle {
        anchors.fill: parent
        color: (row.hover.hovered, row.hover.holds(row.path)) ? Theme.subtleFill : "transparent"
    }
    HoverHandler {
        onHoveredChanged: hovered ? row.hover.enter(row.path) : row.hover.leave(row.path)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menu.popupFor(row.path)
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
            visible: row.removable
            name: row.checkName
            ticked: row.checked
            onClicked: row.card.toggle(row.index)
        }
        Item {
            // keeps the names aligned where no checkbox can be
            visible: !row.removable
            implicitWidth: 16
            implicitHeight: 16
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                }
                Text {
                    Layout.fillWidth: true
                    text: row.detailText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: row.idle ? Theme.accent : Theme.textTertiary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                objectName: "notRemovableReason"
                Layout.fillWidth: true
                visible: !row.removable && text.length > 0
                text: row.notRemovableReason
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.warning
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "sharedNote"
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.sharedNote
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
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
