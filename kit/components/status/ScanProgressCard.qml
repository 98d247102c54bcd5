import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model

// The running scan: where it is, its counters, and the folders that stopped
// answering.
Item {
    id: card

    required property scanProgress progress
    required property var stalled
    signal cancel()

    readonly property var counters: StatusText.scanCounters(progress)

    implicitWidth: column.implicitWidth + 28
    implicitHeight: column.implicitHeight + 28

    PanelBackground {
        anchors.fill: parent
        cornerRadius: Theme.cardRadius
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Spinner {
                running: card.visible
                Accessible.name: "Scanning"
            }
            Text {
                text: "Scanning"
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                Layout.rightMargin: 8
                text: KitFormat.tildePath(card.progress.narrationPath)
                textFormat: Text.PlainText
                font: Theme.monoCaptionFont
                color: Theme.textTertiary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            QuietButton {
                text: "Stop"
                onClicked: card.cancel()
            }
        }

        RowLayout {
            spacing: 24
            Stat {
                value: card.counters.files
                label: "files"
                tint: Theme.textPrimary
            }
            Stat {
                value: card.counters.measured
                label: "measured"
                tint: Theme.textPrimary
            }
            Stat {
                value: card.counters.rate
                label: "rate"
                tint: Theme.textPrimary
            }
            Stat {
                visible: card.counters.skipped.length > 0
                value: card.counters.skipped
                label: "skipped"
                tint: Theme.warning
            }
        }

        Hairline {
            Layout.fillWidth: true
            visible: card.stalled.length > 0
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: card.stalled.length > 0
            spacing: 3
            RowLayout {
                spacing: 4
                SymbolIcon {
                    symbol: "exclamationmark.triangle"
                    tint: Theme.warning
                    size: Theme.pixelSizeOf(Theme.captionFont)
                }
                Text {
                    text: StatusText.stalledFoldersNotice(card.stalled.length)
                    textFormat: Text.PlainText
                    font: Theme.withWeight(Theme.captionFont, Font.DemiBold)
                    color: Theme.warning
                }
            }
            Repeater {
                model: card.stalled.slice(0, 3)
                PathText {
                    required property string modelData
                    Layout.fillWidth: true
                    path: modelData
                }
            }
        }
    }
}
