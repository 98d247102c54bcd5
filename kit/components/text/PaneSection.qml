import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A titled section of a pane: an eyebrow header row (indented 32 when
// rail-aligned), a full-width hairline, then the content (default children).
Column {
    id: section

    required property string title
    property string detail: ""
    property bool railAligned: false
    property alias trailing: trailingSlot.data
    default property alias content: contentSlot.data

    spacing: 0

    RowLayout {
        x: section.railAligned ? 32 : 0
        width: section.width - x
        spacing: 8

        Eyebrow {
            Layout.alignment: Qt.AlignBaseline
            text: section.title
            tint: Theme.textTertiary
        }
        Text {
            Layout.alignment: Qt.AlignBaseline
            visible: section.detail.length > 0
            text: section.detail
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: false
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
    Item {
        width: 1
        height: 6
    }
    Hairline {
        width: section.width
        inset: 0
    }
    Item {
        width: 1
        height: 7
    }
    Column {
        id: contentSlot
        width: section.width
    }
}
