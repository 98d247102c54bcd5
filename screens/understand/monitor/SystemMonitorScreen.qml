pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The system monitor pane: a header naming the machine, four meter cards
// (CPU, memory, disk writes, network) and the busiest processes. It samples
// only while `shown`: the window binds that to the pane being on screen.
Rectangle {
    id: screen

    required property SystemMonitor monitor
    property bool shown: visible

    color: Theme.windowBackground

    MonitorScreenState {
        id: monitorState
        monitor: screen.monitor
        active: screen.shown
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PaneHeader {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: screen.monitor.machineSummary
                textFormat: Text.PlainText
                font: Theme.monoCaptionFont
                color: Theme.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: readable
                visible: monitorState.readableCount.length > 0
                text: monitorState.readableCount
                textFormat: Text.PlainText
                font: Theme.monoCaptionFont
                color: Theme.textTertiary
                HoverHandler { id: readableHover }
                ToolTip.visible: readableHover.hovered
                ToolTip.delay: 600
                ToolTip.text: monitorState.readableCountHelp
            }
            Row {
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: monitorState.samplingStatus

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: width / 2
                    color: monitorState.sampling ? Theme.safe : Theme.textTertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: monitorState.samplingStatus
                    textFormat: Text.PlainText
                    font: Theme.monoCaptionFont
                    color: Theme.textSecondary
                }
            }
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            ColumnLayout {
                x: 20
                width: scroller.availableWidth - 40
                spacing: 18

                Item { implicitHeight: 2 } // with the spacing, 20 above the cards

                GridLayout {
                    id: meters
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    columns: monitorState.meterColumns(meters.width)
                    columnSpacing: 18
                    rowSpacing: 18

                    MonitorMeterCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        symbol: "cpu.fill"
                        tint: Theme.accent
                        label: "CPU"
                        graphic: MonitorSparkline {
                            height: 48
                            values: screen.monitor.cpuHistory
                            tint: Theme.accent
                            filled: true
                        }

                        Text {
                            objectName: "cpuFigure"
                            text: monitorState.cpuFigure
                            textFormat: Text.PlainText
                            font: Theme.largeNumberFont
                            color: Theme.textPrimary
                        }
                        Row {
                            Text {
                                text: "user "
                                textFormat: Text.PlainText
                                font: Theme.monoCaptionFont
                                color: Theme.textTertiary
                            }
                            Text {
                                objectName: "cpuUser"
                                text: monitorState.cpuUser
                                textFormat: Text.PlainText
                                font: Theme.monoCaptionFont
                                color: Theme.accent
                            }
                            Text {
                                text: "   sys "
                                textFormat: Text.PlainText
                                font: Theme.monoCaptionFont
                                color: Theme.textTertiary
                            }
                            Text {
                                objectName: "cpuSystem"
                                text: monitorState.cpuSystem
                                textFormat: Text.PlainText
                                font: Theme.monoCaptionFont
                                color: Theme.textSecondary
                            }
                        }
                    }

                    MonitorMeterCard {
                        id: memoryCard
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        symbol: "memorychip.fill"
                        tint: Theme.purple
                        label: "Memory"

                        RowLayout {
                            id: memoryTop
                            width: parent.width
                            spacing: 6
                            readonly property bool roomForTotal: usedText.implicitWidth + ofTotal.implicitWidth
                                                                 + pill.implicitWidth + 12 <= width
                            HoverHandler { id: memoryHover }
                            ToolTip.visible: memoryHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: monitorState.memoryHelp

                            Text {
                                id: usedText
                                objectName: "memoryUsed"
                                Layout.alignment: Qt.AlignBaseline
                                text: monitorState.memoryUsed
                                textFormat: Text.PlainText
                                font: Theme.largeNumberFont
                                // The figure face's line is taller than the
                                // card's four legend rows leave room for.
                                lineHeight: 0.85
                                color: Theme.textPrimary
                            }
                            Text {
                                id: ofTotal
                                objectName: "memoryOfTotal"
                                Layout.alignment: Qt.AlignBaseline
                                visible: memoryTop.roomForTotal
                                text: monitorState.memoryOfTotal
                                textFormat: Text.PlainText
                                font: Theme.monoCaptionFont
                                color: Theme.textTertiary
                            }
                            Item { Layout.fillWidth: true }
                            Pill {
                                id: pill
                                objectName: "pressurePill"
                                Layout.alignment: Qt.AlignVCenter
                                text: monitorState.pressure
                                tint: monitorState.pressureTint
                                filled: true
                                HoverHandler { id: pillHover }
                                ToolTip.visible: pillHover.hovered
                                ToolTip.delay: 600
                                ToolTip.text: monitorState.pressureHelp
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
                                total: screen.monitor.reading.memoryTotal
                                parts: [screen.monitor.reading.memoryApp, screen.monitor.reading.memoryWired,
                                        screen.monitor.reading.memoryCompressed, screen.monitor.reading.memoryCached]
                                colors: [Theme.purple, Theme.indigo, Theme.olive,
                                         Theme.withOpacity(Theme.textTertiary, 0.35)]
                                rest: Theme.hairline
                                HoverHandler { id: barHover }
                                ToolTip.visible: barHover.hovered && memoryBar.partAt(barHover.point.position.x) >= 0
                                ToolTip.delay: 600
                                ToolTip.text: monitorState.memoryBarHelp[Math.max(0, memoryBar.partAt(barHover.point.position.x))]
                            }
                            Column {
                                width: parent.width
                                spacing: 2

                                Repeater {
                                    model: monitorState.memoryLegend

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

                    MonitorMeterCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        symbol: "internaldrive.fill"
                        tint: Theme.warning
                        label: "Disk writes"
                        accented: true
                        graphic: MonitorBars {
                            height: 48
                            values: screen.monitor.writeHistory
                            tint: Theme.warning
                        }

                        Text {
                            objectName: "diskFigure"
                            text: monitorState.diskFigure
                            textFormat: Text.PlainText
                            font: Theme.largeNumberFont
                            color: Theme.textPrimary
                        }
                        Text {
                            text: "all readable processes"
                            textFormat: Text.PlainText
                            font: Theme.monoCaptionFont
                            color: Theme.textTertiary
                        }
                    }

                    MonitorMeterCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        symbol: "wifi"
                        tint: Theme.indigo
                        label: "Network"
                        graphic: MonitorTwoLine {
                            height: 44
                            a: screen.monitor.downHistory
                            b: screen.monitor.upHistory
                            tintA: Theme.safe
                            tintB: Theme.indigo
                        }

                        Repeater {
                            model: [
                                { symbol: "arrow.down", label: "down", down: true },
                                { symbol: "arrow.up", label: "up", down: false }
                            ]

                            RowLayout {
                                id: networkRow
                                required property var modelData
                                width: parent.width
                                spacing: 8

                                SymbolIcon {
                                    symbol: networkRow.modelData.symbol
                                    tint: networkRow.modelData.down ? Theme.safe : Theme.indigo
                                    size: Theme.pixelSizeOf(Theme.smallCapsFont)
                                }
                                Eyebrow {
                                    text: networkRow.modelData.label
                                    tint: Theme.textTertiary
                                }
                                Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
                                Text {
                                    objectName: networkRow.modelData.down ? "networkDown" : "networkUp"
                                    text: networkRow.modelData.down ? monitorState.networkDown : monitorState.networkUp
                                    textFormat: Text.PlainText
                                    font: Theme.mediumNumberFont
                                    color: Theme.textPrimary
                                }
                            }
                        }
                    }
                }

                // The process table: a card holding the title with the sort
                // picker, the column headings and the rows, hairlines between.
                Item {
                    id: table
                    Layout.fillWidth: true
                    implicitHeight: tableColumn.implicitHeight

                    PanelBackground {
                        anchors.fill: parent
                    }
                    Column {
                        id: tableColumn
                        width: table.width

                        TableHeader {
                            width: tableColumn.width
                            title: "Top processes"
                            detail: monitorState.tableDetail

                            MonitorSortPicker {
                                titles: monitorState.sortTitles
                                current: monitorState.sort
                                onChosen: (index) => { monitorState.sort = index; }
                            }
                        }
                        RowLayout {
                            x: 12
                            width: tableColumn.width - 24
                            spacing: 12

                            Item { implicitWidth: 20; implicitHeight: 1 }
                            Eyebrow {
                                Layout.fillWidth: true
                                text: "Process"
                                tint: Theme.textTertiary
                            }
                            Item {
                                Layout.preferredWidth: 70
                                implicitHeight: cpuHeading.implicitHeight
                                Eyebrow {
                                    id: cpuHeading
                                    anchors.right: parent.right
                                    text: monitorState.columnHeading(MonitorSort.Cpu)
                                    tint: monitorState.sort === MonitorSort.Cpu ? Theme.accent : Theme.textTertiary
                                }
                            }
                            Item {
                                Layout.preferredWidth: 80
                                implicitHeight: memoryHeading.implicitHeight
                                Eyebrow {
                                    id: memoryHeading
                                    anchors.right: parent.right
                                    text: monitorState.columnHeading(MonitorSort.Memory)
                                    tint: monitorState.sort === MonitorSort.Memory ? Theme.accent : Theme.textTertiary
                                }
                            }
                            Item {
                                Layout.preferredWidth: 104
                                implicitHeight: writtenHeading.implicitHeight
                                HoverHandler { id: writtenHover }
                                ToolTip.visible: writtenHover.hovered
                                ToolTip.delay: 600
                                ToolTip.text: "Bytes each process has written since it started"
                                Eyebrow {
                                    id: writtenHeading
                                    anchors.right: parent.right
                                    text: monitorState.columnHeading(MonitorSort.Written)
                                    tint: monitorState.sort === MonitorSort.Written ? Theme.accent : Theme.textTertiary
                                }
                            }
                        }
                        Item { width: 1; height: 7 }
                        Text {
                            objectName: "samplingNote"
                            visible: monitorState.showSampling
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 14
                            bottomPadding: 14
                            text: "Sampling…"
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textTertiary
                        }
                        Repeater {
                            model: monitorState.rowItems

                            Column {
                                id: entry
                                required property var modelData
                                width: tableColumn.width

                                Hairline {
                                    width: entry.width
                                    inset: 12
                                }
                                MonitorProcessRow {
                                    width: entry.width
                                    item: entry.modelData
                                    sort: monitorState.sort
                                }
                            }
                        }
                    }
                }

                Item { implicitHeight: 2 }
            }
        }
    }
}
