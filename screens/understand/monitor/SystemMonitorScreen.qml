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

        MonitorHeader {
            Layout.fillWidth: true
            monitor: screen.monitor
            screenState: monitorState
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

                    MonitorCpuCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        monitor: screen.monitor
                        screenState: monitorState
                    }
                    MonitorMemoryCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        monitor: screen.monitor
                        screenState: monitorState
                    }
                    MonitorDiskCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        monitor: screen.monitor
                        screenState: monitorState
                    }
                    MonitorNetworkCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        monitor: screen.monitor
                        screenState: monitorState
                    }
                }

                MonitorProcessTable {
                    Layout.fillWidth: true
                    screenState: monitorState
                }

                Item { implicitHeight: 2 }
            }
        }
    }
}
