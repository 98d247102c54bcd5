import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A title row: the title, an optional detail, a spacer of at least 8 and
// the trailing items (the default children).
Item {
    id: header

    required property string title
    property string detail: ""
    property color foreground: Theme.textPrimary
    default property alias trailing: trailingSlot.data

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    baselineOffset: titleText.y + titleText.baselineOffset

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Text {
            id: titleText
            Layout.alignment: Qt.AlignBaseline
            text: header.title
            textFormat: Text.PlainText
            font: Theme.titleFont
            color: header.foreground
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.minimumWidth: Math.min(implicitWidth, 40)
        }
        Text {
            Layout.alignment: Qt.AlignBaseline
            visible: header.detail.length > 0
            text: header.detail
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: Theme.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Row {
            id: trailingSlot
            Layout.alignment: Qt.AlignVCenter
            spacing: 8
        }
    }
}
