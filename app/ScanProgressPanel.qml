import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The card of a running scan: what is being measured, the counters so far
// and "Stop".
Rectangle {
    id: card

    implicitHeight: column.implicitHeight + 40
    radius: Theme.cardRadius
    color: Theme.surface
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Scan progress")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            BusyIndicator {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                padding: 0
                running: true
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Measuring…")
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            QuietButton {
                text: qsTr("Stop")
                symbol: "stop.circle"
                onClicked: AppModel.cancelScan()
            }
        }
        Text {
            Layout.fillWidth: true
            text: WindowFacts.scanningStatus
            textFormat: Text.PlainText
            font: Theme.digitsBodyFont
            color: Theme.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: AppModel.progress.currentPath
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            elide: Text.ElideMiddle
        }
    }
}
