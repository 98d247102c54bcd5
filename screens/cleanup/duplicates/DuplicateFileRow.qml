pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// One copy: checkbox, name with the keeper badge, path, date and Show in
// Folder.
Item {
    id: row

    // {index, name, path, dateText, keeper, checked, checkName, sharedNote};
    // `path` is the file's bytes, the key of every action on it.
    required property var file
    required property int groupRow
    required property DuplicatesScreenState screenState
    required property RowHover hover
    // One context menu for the whole screen.
    required property RowActionsMenu menu

    implicitHeight: line.implicitHeight + 10

    Rectangle {
        anchors.fill: parent
        color: (row.hover.hovered, row.hover.holds(row.file.path)) ? Theme.subtleFill : "transparent"
    }
    HoverHandler {
        onHoveredChanged: hovered ? row.hover.enter(row.file.path) : row.hover.leave(row.file.path)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menu.popupFor(row.file.path)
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
            name: row.file.checkName
            ticked: row.file.checked
            onClicked: row.screenState.toggleFile(row.groupRow, row.file.index)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.minimumWidth: 0
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                // A long name gives way in its middle; the badge, the date
                // and Show in Folder keep their place.
                Text {
                    objectName: "duplicateName"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth) // a layout rounds widths down
                    Layout.minimumWidth: 0
                    text: row.file.name
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Pill {
                    visible: row.file.keeper
                    text: "Keeper"
                    tint: Theme.safe
                    filled: true
                    HoverHandler {
                        id: keeperHover
                    }
                    ToolTip.visible: keeperHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: row.screenState.keeperHelp
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "sharedNote"
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.file.sharedNote
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            PathText {
                Layout.fillWidth: true
                path: row.file.path
            }
        }
        Text {
            objectName: "duplicateDate"
            Layout.leftMargin: 8
            Layout.preferredWidth: 84
            horizontalAlignment: Text.AlignRight
            text: row.file.dateText
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: Theme.textTertiary
        }
        RevealButton {
            objectName: "duplicateReveal"
            path: row.file.path
        }
    }
}
