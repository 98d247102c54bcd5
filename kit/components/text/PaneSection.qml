import QtQuick
import QtQuick.Controls.Basic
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
        id: headerRow
        x: section.railAligned ? 32 : 0
        width: section.width - x
        spacing: 8

        // What the texts may take beside the trailing items, the spacer and
        // the gaps, in whole pixels: the detail gives way first, then the
        // title, each ending in "…" inside the row.
        readonly property real textRoom: Math.max(0, Math.floor(width - Math.ceil(trailingSlot.implicitWidth) - 8
                                                                - spacing * (detailText.visible ? 3 : 2)))

        Eyebrow {
            id: eyebrow
            objectName: "sectionTitle"
            Layout.alignment: Qt.AlignBaseline
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.min(Math.ceil(implicitWidth), headerRow.textRoom)
            text: section.title
            tint: Theme.textTertiary
        }
        Text {
            id: detailText
            objectName: "sectionDetail"
            Layout.alignment: Qt.AlignBaseline
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.min(Math.ceil(implicitWidth),
                                            Math.max(0, headerRow.textRoom - eyebrow.Layout.preferredWidth))
            visible: section.detail.length > 0
            text: section.detail
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1

            HoverHandler {
                id: detailHover
            }
            ToolTip.visible: detailHover.hovered && detailText.truncated
            ToolTip.delay: 600
            ToolTip.text: section.detail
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
