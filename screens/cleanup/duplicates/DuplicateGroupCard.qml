pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// One group of identical files: how many, how big, why it is held back,
// what keeping one copy frees, then its copies (three until expanded).
Item {
    id: card

    required property int index
    required property string headline
    required property string eachText
    required property string badge
    required property string explanation
    required property bool sharedBlocks
    required property string reclaimText
    required property bool reclaimAccent
    required property int fileCount
    required property bool expanded
    required property string moreLabel
    required property var files
    required property DuplicatesScreenState screenState
    required property RowHover hover
    required property RowActionsMenu menu

    implicitHeight: column.implicitHeight

    PanelBackground {
        anchors.fill: parent
        cornerRadius: Theme.cardRadius
    }

    Column {
        id: column
        width: card.width

        Item {
            width: column.width
            implicitHeight: headerRow.implicitHeight + 20
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 11
                anchors.bottomMargin: 9
                spacing: 8

                Text {
                    text: card.headline
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text + ", " + card.eachText
                }
                Text {
                    text: card.eachText
                    textFormat: Text.PlainText
                    font: Theme.digitsCaptionFont
                    color: Theme.textTertiary
                }
                Pill {
                    id: riskPill
                    visible: card.badge.length > 0
                    text: card.badge
                    tint: Theme.warning
                    filled: true
                    HoverHandler {
                        id: riskHover
                    }
                    ToolTip.visible: riskHover.hovered
                    ToolTip.delay: 400
                    ToolTip.text: card.explanation
                    Accessible.description: card.explanation
                }
                Pill {
                    visible: card.sharedBlocks
                    text: card.screenState.sharedBlocksPill
                    tint: Theme.textTertiary
                    filled: false
                    HoverHandler {
                        id: sharedHover
                    }
                    ToolTip.visible: sharedHover.hovered
                    ToolTip.delay: 400
                    ToolTip.text: card.screenState.sharedBlocksHelp
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    text: card.reclaimText
                    textFormat: Text.PlainText
                    font: Theme.smallNumberFont
                    color: card.reclaimAccent ? Theme.accent : Theme.textTertiary
                    HoverHandler {
                        id: reclaimHover
                    }
                    ToolTip.visible: reclaimHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: card.screenState.reclaimHelp
                }
            }
        }

        Repeater {
            model: card.files
            Column {
                id: entry
                required property var modelData
                width: column.width
                Hairline {
                    width: entry.width
                    inset: 12
                }
                DuplicateFileRow {
                    width: entry.width
                    file: entry.modelData
                    groupRow: card.index
                    screenState: card.screenState
                    hover: card.hover
                    menu: card.menu
                }
            }
        }

        Hairline {
            width: column.width
            inset: 12
            visible: card.moreLabel.length > 0
        }
        AbstractButton {
            id: showMore
            objectName: "showMore"
            visible: card.moreLabel.length > 0
            width: column.width
            padding: 0
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            text: card.moreLabel
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: card.screenState.toggleExpanded(card.index)
            contentItem: Text {
                text: card.moreLabel
                textFormat: Text.PlainText
                font: Theme.withWeight(Theme.captionFont, Font.Medium)
                color: Theme.accent
            }
            background: Item {
                // inside the card, which clips nothing but ends at its edge
                FocusRing {
                    shown: showMore.visualFocus
                    anchors.margins: 3
                    cornerRadius: Theme.smallRadius
                }
            }
        }
    }
}
