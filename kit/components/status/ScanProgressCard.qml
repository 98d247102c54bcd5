import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The running scan: where it is, its counters, and the folders that stopped
// answering.
Item {
    id: card

    // The folder being read now.
    property string path: ""
    // The counters as shown: files seen, bytes measured, files per second,
    // and folders skipped ("" when none was).
    required property string files
    required property string measured
    required property string rate
    property string skipped: ""
    // The folders that stopped answering.
    required property var stalled
    signal cancel()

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
                text: KitFormat.tildePath(card.path)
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
                value: card.files
                label: "files"
                tint: Theme.textPrimary
            }
            Stat {
                value: card.measured
                label: "measured"
                tint: Theme.textPrimary
            }
            Stat {
                value: card.rate
                label: "rate"
                tint: Theme.textPrimary
            }
            Stat {
                visible: card.skipped.length > 0
                value: card.skipped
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
