pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit

// The tier legend, which is also the tier filter: one chip per tier with
// its bytes; a click shows only that tier, a second click every tier.
// The chips share one row equally while each has room for its title and
// figure (subtitles end in "…" first); a chip short of that moves to the
// next row, and one alone in a row too narrow for it shortens its title,
// never its figure.
FlowLayout {
    id: legend

    required property KeyedRows chips
    signal chipClicked(int tier)

    spacing: 10
    lineSpacing: 10
    fillRows: true

    Repeater {
        model: legend.chips

        AbstractButton {
            id: chip

            required property var row
            readonly property color tierColor: (Theme.lookRevision, Theme.colorNamed(row.color))
            readonly property bool active: row.active

            objectName: "legendChip" + row.tier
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

            // Its implicit width is what it needs: the title row and the
            // figure whole; the subtitle takes what the row gives.
            contentItem: ColumnLayout {
                spacing: 3

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    Layout.topMargin: 12
                    spacing: 7
                    Rectangle {
                        implicitWidth: 8
                        implicitHeight: 8
                        radius: Theme.smallRadius
                        color: chip.tierColor
                    }
                    Text {
                        objectName: "legendTitle"
                        // The one part of the row that gives way (a layout
                        // rounds widths down: a whole pixel keeps it whole).
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.preferredWidth: Math.ceil(implicitWidth)
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        text: chip.row.title
                        textFormat: Text.PlainText
                        font: Theme.bodyMediumFont
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    SymbolIcon {
                        visible: chip.active
                        symbol: "line.3.horizontal.decrease.circle.fill"
                        tint: chip.tierColor
                        size: Theme.pixelSizeOf(Theme.bodyMediumFont)
                    }
                    // Keeps the title and its symbol at the leading edge.
                    Item {
                        Layout.fillWidth: true
                    }
                }
                Text {
                    objectName: "legendBytes"
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    Layout.minimumWidth: Math.ceil(implicitWidth)
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    text: chip.row.bytesText
                    textFormat: Text.PlainText
                    font: Theme.unitFigureFont
                    color: chip.row.bytesAreZero ? Theme.textTertiary : Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: 0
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
