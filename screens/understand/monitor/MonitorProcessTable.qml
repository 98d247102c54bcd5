pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// The process table: a card holding the title with the sort picker, the
// column headings and the rows, hairlines between.
Item {
    id: table

    required property MonitorScreenState screenState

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
            detail: table.screenState.tableDetail

            MonitorSortPicker {
                titles: table.screenState.sortTitles
                current: table.screenState.sort
                onChosen: (index) => { table.screenState.sort = index; }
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
                    text: table.screenState.columnHeading(MonitorSort.Cpu)
                    tint: table.screenState.sort === MonitorSort.Cpu ? Theme.accent : Theme.textTertiary
                }
            }
            Item {
                Layout.preferredWidth: 80
                implicitHeight: memoryHeading.implicitHeight
                Eyebrow {
                    id: memoryHeading
                    anchors.right: parent.right
                    text: table.screenState.columnHeading(MonitorSort.Memory)
                    tint: table.screenState.sort === MonitorSort.Memory ? Theme.accent : Theme.textTertiary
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
                    text: table.screenState.columnHeading(MonitorSort.Written)
                    tint: table.screenState.sort === MonitorSort.Written ? Theme.accent : Theme.textTertiary
                }
            }
        }
        Item { width: 1; height: 7 }
        Text {
            objectName: "samplingNote"
            visible: table.screenState.showSampling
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
            model: table.screenState.rowItems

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
                    sort: table.screenState.sort
                }
            }
        }
    }
}
