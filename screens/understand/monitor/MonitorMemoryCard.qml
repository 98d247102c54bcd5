pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The memory card: used of installed, the pressure, and the split of what
// /proc/meminfo says the memory holds, with its legend.
MonitorMeterCard {
    id: card

    required property SystemMonitor monitor
    required property MonitorScreenState screenState

    symbol: "memorychip.fill"
    tint: Theme.purple
    label: "Memory"

    RowLayout {
        id: memoryTop
        width: parent.width
        spacing: 6
        // The figure, the total, the filler and the pill: three gaps.
        readonly property bool roomForTotal: usedText.implicitWidth + ofTotal.implicitWidth
                                             + pill.implicitWidth + 3 * spacing <= width
        HoverHandler { id: memoryHover }
        ToolTip.visible: memoryHover.hovered
        ToolTip.delay: 600
        ToolTip.text: card.screenState.memoryHelp

        Text {
            id: usedText
            objectName: "memoryUsed"
            Layout.alignment: Qt.AlignBaseline
            text: card.screenState.memoryUsed
            textFormat: Text.PlainText
            font: Theme.largeNumberFont
            // The figure face's line is taller than the card's four
            // legend rows leave room for.
            lineHeight: 0.85
            color: Theme.textPrimary
        }
        Text {
            id: ofTotal
            objectName: "memoryOfTotal"
            Layout.alignment: Qt.AlignBaseline
            visible: memoryTop.roomForTotal
            text: card.screenState.memoryOfTotal
            textFormat: Text.PlainText
            font: Theme.monoCaptionFont
            color: Theme.textTertiary
        }
        Item { Layout.fillWidth: true }
        Pill {
            id: pill
            objectName: "pressurePill"
            Layout.alignment: Qt.AlignVCenter
            text: card.screenState.pressure
            tint: card.screenState.pressureTint
            filled: true
            HoverHandler { id: pillHover }
            ToolTip.visible: pillHover.hovered
            ToolTip.delay: 600
            ToolTip.text: card.screenState.pressureHelp
        }
    }
    Column {
        width: parent.width
        topPadding: 10
        spacing: 8

        MonitorSplitBar {
            id: memoryBar
            width: parent.width
            height: 6
            total: card.monitor.reading.memoryTotal
            parts: [card.monitor.reading.memoryApp, card.monitor.reading.memoryWired,
                    card.monitor.reading.memoryCompressed, card.monitor.reading.memoryCached]
            colors: [Theme.purple, Theme.indigo, Theme.olive,
                     Theme.withOpacity(Theme.textTertiary, 0.35)]
            rest: Theme.hairline
            HoverHandler { id: barHover }
            ToolTip.visible: barHover.hovered && memoryBar.partAt(barHover.point.position.x) >= 0
            ToolTip.delay: 600
            ToolTip.text: card.screenState.memoryBarHelp[Math.max(0, memoryBar.partAt(barHover.point.position.x))]
        }
        Column {
            width: parent.width
            spacing: 2

            Repeater {
                model: card.screenState.memoryLegend

                RowLayout {
                    id: legendRow
                    required property var modelData
                    required property int index
                    width: parent.width
                    spacing: 6
                    HoverHandler { id: legendHover }
                    ToolTip.visible: legendHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: legendRow.modelData.help

                    Rectangle {
                        width: 6
                        height: 6
                        radius: Theme.swatchRadius
                        color: [Theme.purple, Theme.indigo, Theme.olive,
                                Theme.textTertiary][legendRow.index]
                    }
                    Text {
                        text: legendRow.modelData.label
                        textFormat: Text.PlainText
                        font: Theme.monoCaptionFont
                        color: Theme.textSecondary
                    }
                    Item { Layout.fillWidth: true; Layout.minimumWidth: 2 }
                    Text {
                        text: legendRow.modelData.text
                        textFormat: Text.PlainText
                        font: Theme.monoCaptionFont
                        color: Theme.textPrimary
                    }
                }
            }
        }
    }
}
