pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The monitor's header: the machine, how many processes could be read, and
// whether it samples.
PaneHeader {
    id: header

    required property SystemMonitor monitor
    required property MonitorScreenState screenState

    Text {
        Layout.fillWidth: true
        text: header.monitor.machineSummary
        textFormat: Text.PlainText
        font: Theme.monoCaptionFont
        color: Theme.textSecondary
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        id: readable
        visible: header.screenState.readableCount.length > 0
        text: header.screenState.readableCount
        textFormat: Text.PlainText
        font: Theme.monoCaptionFont
        color: Theme.textTertiary
        HoverHandler { id: readableHover }
        ToolTip.visible: readableHover.hovered
        ToolTip.delay: 600
        ToolTip.text: header.screenState.readableCountHelp
    }
    Row {
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: header.screenState.samplingStatus

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: width / 2
            color: header.screenState.sampling ? Theme.safe : Theme.textTertiary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: header.screenState.samplingStatus
            textFormat: Text.PlainText
            font: Theme.monoCaptionFont
            color: Theme.textSecondary
        }
    }
}
