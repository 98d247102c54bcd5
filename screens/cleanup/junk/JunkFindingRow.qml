pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// A catalogue finding or a discovered cache: checkbox (or why it can't be
// ticked), tool icon, title with its pills and age, what removing it costs,
// the path, the size and Show in Folder.
Item {
    id: row

    required property var item
    required property JunkCard card
    required property RowHover hover
    // One context menu for the whole screen.
    required property RowActionsMenu menu

    objectName: "junkRow_" + item.key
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
            visible: row.item.removable
            name: row.item.checkName
            ticked: row.item.checked
            onClicked: row.card.toggle(row.item.index)
        }
        Item {
            // keeps the icons aligned where no checkbox can be
            visible: !row.item.removable
            implicitWidth: 16
            implicitHeight: 16
        }
        IconChip {
            symbol: row.item.toolSymbol
            tint: (Theme.lookRevision, Theme.colorNamed(row.item.toolTint))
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
                    Layout.preferredWidth: implicitWidth
                    text: row.item.title
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    visible: text.length > 0
                    text: row.item.tool
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                }
                Pill {
                    visible: row.item.licencePill
                    text: "Licence inside"
                    tint: Theme.warning
                    filled: true
                }
                Pill {
                    visible: row.item.evidencePill.length > 0
                    text: row.item.evidencePill
                    tint: Theme.textTertiary
                    filled: false
                }
                Text {
                    objectName: "junkAge"
                    visible: text.length > 0
                    text: row.item.ageText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: row.item.ageAccent ? Theme.accent : Theme.textTertiary
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.item.consequence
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
                visible: !row.item.removable && text.length > 0
                text: row.item.notRemovableReason
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.warning
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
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
