pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The network card: down and up per second over the physical interfaces.
MonitorMeterCard {
    id: card

    required property SystemMonitor monitor
    required property MonitorScreenState screenState

    symbol: "wifi"
    tint: Theme.indigo
    label: "Network"
    graphic: MonitorTwoLine {
        height: 44
        a: card.monitor.downHistory
        b: card.monitor.upHistory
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
                text: networkRow.modelData.down ? card.screenState.networkDown : card.screenState.networkUp
                textFormat: Text.PlainText
                font: Theme.mediumNumberFont
                color: Theme.textPrimary
            }
        }
    }
}
