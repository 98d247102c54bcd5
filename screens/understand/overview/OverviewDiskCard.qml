pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// The hero card: the disk ring beside the reclaim column (headline, figure
// or kicker, explanation, action bar, legend).
Item {
    id: card
    objectName: "diskCard"

    required property OverviewState overview

    implicitHeight: row.implicitHeight + 48

    HeroBackground {
        anchors.fill: parent
        cornerRadius: 20
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.heroRadius
        color: "transparent"
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        Item {
            id: ringBox
            objectName: "diskRing"
            Layout.preferredWidth: 176
            Layout.preferredHeight: 176
            Layout.alignment: Qt.AlignVCenter
            Accessible.role: Accessible.Graphic
            Accessible.name: card.overview.ringAccessibleName

            HoverHandler {
                id: ringHover
            }
            ToolTip.visible: ringHover.hovered && card.overview.ringHelp.length > 0
            ToolTip.delay: 600
            ToolTip.text: card.overview.ringHelp

            DiskRing {
                objectName: "diskRingCanvas"
                anchors.fill: parent
                used: card.overview.ringUsed
                safe: card.overview.ringSafe
                rebuilds: card.overview.ringRebuilds
                review: card.overview.ringReview
                free: card.overview.ringFree
                reserved: card.overview.ringReserved
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                Text {
                    objectName: "ringFreeFigure"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.overview.ringFreeFigure
                    textFormat: Text.PlainText
                    font: Theme.largeNumberFont
                    color: card.overview.critical ? Theme.danger : Theme.textPrimary
                    Accessible.ignored: true
                }
                Text {
                    objectName: "ringFreeCaption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.overview.ringFreeCaption
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                    Accessible.ignored: true
                }
                Row {
                    objectName: "ringNote"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: card.overview.ringNote.length > 0
                    spacing: 4
                    // The reserve's swatch ties the words to its arc.
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.overview.ringReserved > 0
                        width: 7
                        height: 7
                        radius: 2
                        color: Theme.reserved
                    }
                    Text {
                        text: card.overview.ringNote
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textTertiary
                        Accessible.ignored: true
                    }
                }
            }
        }

        OverviewReclaimColumn {
            Layout.fillWidth: true
            // Fixed, so the column's width never feeds back from its content.
            Layout.preferredWidth: 440
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            overview: card.overview
        }
    }
}
