pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit

// The tier legend, which is also the tier filter: one chip per tier with
// its bytes; a click shows only that tier, a second click every tier.
RowLayout {
    id: legend

    required property KeyedRows chips
    signal chipClicked(int tier)

    spacing: 10

    Repeater {
        model: legend.chips

        AbstractButton {
            id: chip

            required property var row
            readonly property color tierColor: (Theme.lookRevision, Theme.colorNamed(row.color))
            readonly property bool active: row.active

            objectName: "legendChip" + row.tier
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            hoverEnabled: true
            padding: 0
            Accessible.role: Accessible.Button
            Accessible.name: row.title + ", " + row.bytesText
            Accessible.selectable: true
            Accessible.selected: active
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: row.help
            onClicked: legend.chipClicked(row.tier)

            background: Rectangle {
                radius: Theme.cardRadius
                color: chip.active ? Theme.withOpacity(chip.tierColor, 0.1) : Theme.surface
                border.width: Theme.hairlineWidth
                border.color: chip.active ? Theme.withOpacity(chip.tierColor, 0.55) : Theme.hairline

                FocusRing {
                    shown: chip.visualFocus
                    cornerRadius: parent.radius
                }
            }

            contentItem: ColumnLayout {
                spacing: 3

                Item {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    Layout.topMargin: 12
                    implicitHeight: childrenRect.height
                    RowLayout {
                        spacing: 7
                        Rectangle {
                            implicitWidth: 8
                            implicitHeight: 8
                            radius: Theme.smallRadius
                            color: chip.tierColor
                        }
                        Text {
                            text: chip.row.title
                            textFormat: Text.PlainText
                            font: Theme.bodyMediumFont
                            color: Theme.textPrimary
                        }
                        SymbolIcon {
                            visible: chip.active
                            symbol: "line.3.horizontal.decrease.circle.fill"
                            tint: chip.tierColor
                            size: Theme.pixelSizeOf(Theme.bodyMediumFont)
                        }
                    }
                }
                Text {
                    objectName: "legendBytes"
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    text: chip.row.bytesText
                    textFormat: Text.PlainText
                    font: Theme.unitFigureFont
                    color: chip.row.bytesAreZero ? Theme.textTertiary : Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    Layout.bottomMargin: 12
                    text: chip.row.subtitle
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
