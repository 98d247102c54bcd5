import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// One row of the monitor's process table: rank, name and the three figures,
// the sorted one in the primary text colour.
Item {
    id: row

    required property var item
    required property int sort

    implicitHeight: line.implicitHeight + 10
    Accessible.role: Accessible.Row
    Accessible.name: row.item.rank + " " + row.item.name + ", CPU " + row.item.cpuText + ", memory "
                     + row.item.memoryText + ", since launch " + row.item.writtenText

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 12

        Text {
            Layout.preferredWidth: 20
            horizontalAlignment: Text.AlignRight
            text: row.item.rank
            textFormat: Text.PlainText
            Accessible.ignored: true
            font: Theme.digitsCaptionFont
            color: Theme.textTertiary
        }
        Text {
            Layout.fillWidth: true
            text: row.item.name
            textFormat: Text.PlainText
            Accessible.ignored: true
            font: Theme.withWeight(Theme.bodyMediumFont, Font.Normal)
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            Layout.preferredWidth: 70
            horizontalAlignment: Text.AlignRight
            text: row.item.cpuText
            textFormat: Text.PlainText
            Accessible.ignored: true
            font: Theme.monoBodyFont
            color: row.sort === MonitorSort.Cpu ? Theme.textPrimary : Theme.textSecondary
        }
        Text {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: row.item.memoryText
            textFormat: Text.PlainText
            Accessible.ignored: true
            font: Theme.monoBodyFont
            color: row.sort === MonitorSort.Memory ? Theme.textPrimary : Theme.textSecondary
        }
        Text {
            Layout.preferredWidth: 104
            horizontalAlignment: Text.AlignRight
            text: row.item.writtenText
            textFormat: Text.PlainText
            Accessible.ignored: true
            font: Theme.monoBodyFont
            color: row.item.writtenIsDash ? Theme.textTertiary
                 : row.sort === MonitorSort.Written ? Theme.textPrimary : Theme.textSecondary
        }
    }
}
