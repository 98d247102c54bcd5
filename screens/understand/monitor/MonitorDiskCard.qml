pragma ComponentBehavior: Bound

import QtQuick
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The disk writes card: what all readable processes write per second.
MonitorMeterCard {
    id: card

    required property SystemMonitor monitor
    required property MonitorScreenState screenState

    symbol: "internaldrive.fill"
    tint: Theme.warning
    label: "Disk writes"
    accented: true
    graphic: MonitorBars {
        height: 48
        values: card.monitor.writeHistory
        tint: Theme.warning
    }

    Text {
        objectName: "diskFigure"
        text: card.screenState.diskFigure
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
