pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// A catalogue finding or a discovered cache: checkbox (or why it can't be
// ticked), tool icon, title with its pills and age, what removing it costs,
// the path, the size and Show in Folder. A delegate of the card's rows: each
// role is a property of its own, so a row that leaves the model never reads
// a record that is gone.
Item {
    id: row

    required property int index
    required property string key
    required property string title
    required property string tool
    required property string toolSymbol
    required property string toolTint
    // The path's bytes: the key of every action on the row.
    required property var path
    required property double size
    required property string ageText
    required property bool ageAccent
    required property string consequence
    required property bool licencePill
    required property string evidencePill
    required property bool removable
    required property string notRemovableReason
    required property string sharedNote
    required property bool checked
    required property string checkName

    property JunkCard card
    property RowHover hover
    // One context menu for the whole screen.
    property RowActionsMenu menu

    objectName: "junkRow_" + key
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
            // keeps the icons aligned where no checkbox can be
            visible: !row.removable
            implicitWidth: 16
            implicitHeight: 16
        }
        IconChip {
            symbol: row.toolSymbol
            tint: (Theme.lookRevision, Theme.colorNamed(row.toolTint))
            size: 30
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                Text {
                    Layout.minimumWidth: Math.min(implicitWidth, 60)
                    Layout.preferredWidth: Math.ceil(implicitWidth) // a layout rounds widths down
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    visible: text.length > 0
                    text: row.tool
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                }
                Pill {
                    visible: row.licencePill
                    text: "Licence inside"
                    tint: Theme.warning
                    filled: true
                }
                Pill {
                    visible: row.evidencePill.length > 0
                    text: row.evidencePill
                    tint: Theme.textTertiary
                    filled: false
                }
                Text {
                    objectName: "junkAge"
                    visible: text.length > 0
                    text: row.ageText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: row.ageAccent ? Theme.accent : Theme.textTertiary
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.consequence
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                HoverHandler {
                    id: consequenceHover
                }
                ToolTip.visible: consequenceHover.hovered
                ToolTip.delay: 600
                ToolTip.text: text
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
