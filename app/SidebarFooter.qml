import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The sidebar's foot: the disk card, the scan status and the Trash row.
ColumnLayout {
    id: footer

    spacing: 9

    Rectangle {
        id: card
        objectName: "sidebarDiskCard"
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        implicitHeight: cardColumn.implicitHeight + 20
        radius: 10
        color: Theme.withOpacity(Theme.textPrimary, 0.055)

        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 5

                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBaseline
                    text: WindowFacts.volumeTitle
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    Layout.alignment: Qt.AlignBaseline
                    text: WindowFacts.freeText
                    textFormat: Text.PlainText
                    font: Theme.smallNumberFont
                    color: WindowFacts.lowOnSpace ? Theme.danger : Theme.textPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text + " free"
                    Accessible.description: "Free space"
                }
                Text {
                    Layout.alignment: Qt.AlignBaseline
                    text: qsTr("free")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                    Accessible.ignored: true
                }
            }

            SplitBar {
                Layout.fillWidth: true
                barHeight: 5
                showsLegend: false
                total: WindowFacts.diskTotal
                // An unmeasured volume's zeros are no parts: nothing drawn, nothing named.
                // The blocks kept for the system close the bar, named only when there are some.
                parts: {
                    if (!WindowFacts.volumeKnown)
                        return []
                    const used = { label: qsTr("Used"), bytes: WindowFacts.diskUsed,
                                   color: WindowFacts.lowOnSpace ? Theme.danger : Theme.textQuaternary }
                    const freeable = { label: qsTr("Can be freed"), bytes: WindowFacts.diskFreeable, color: Theme.accent }
                    const free = { label: qsTr("Free"), bytes: WindowFacts.diskFree, color: Theme.hairline }
                    const reserved = { label: qsTr("Reserved for the system"), bytes: WindowFacts.diskReserved,
                                       color: Theme.reserved }
                    return WindowFacts.diskReserved > 0 ? [used, freeable, free, reserved] : [used, freeable, free]
                }
                Accessible.role: Accessible.Indicator
                Accessible.name: WindowFacts.shareHelp
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 2
        visible: WindowFacts.scanning
        spacing: 6

        BusyIndicator {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            running: parent.visible
            padding: 0
        }
        Text {
            Layout.fillWidth: true
            text: WindowFacts.scanningStatus
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: Theme.textSecondary
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    TrashShortcut {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 2
        Layout.bottomMargin: 12
    }
}
