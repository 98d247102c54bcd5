pragma ComponentBehavior: Bound

import QtQuick
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The CPU card: the load now, user and system shares, and its history.
MonitorMeterCard {
    id: card

    required property SystemMonitor monitor
    required property MonitorScreenState screenState

    symbol: "cpu.fill"
    tint: Theme.accent
    label: "CPU"
    graphic: MonitorSparkline {
        height: 48
        values: card.monitor.cpuHistory
        tint: Theme.accent
        filled: true
    }

    Text {
        objectName: "cpuFigure"
        text: card.screenState.cpuFigure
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
            text: card.screenState.cpuUser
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
            text: card.screenState.cpuSystem
            textFormat: Text.PlainText
            font: Theme.monoCaptionFont
            color: Theme.textSecondary
        }
    }
}
