import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit

// A title row: the title, an optional detail, a spacer of at least 8 and
// the trailing items (the default children). When the row is short of room
// the trailing items keep their width, then the title, and the detail
// gives way first: each shortened text ends in "…" and stays inside the
// header, and a shortened detail shows whole in its tooltip.
Item {
    id: header

    required property string title
    property string detail: ""
    property color foreground: Theme.textPrimary
    default property alias trailing: trailingSlot.data

    // What the texts may take beside the trailing items, the spacer and
    // the gaps between them, in whole pixels as the row lays its items out:
    // a fraction left over would push the trailing items past the end.
    readonly property real textRoom: Math.max(0, Math.floor(header.width - Math.ceil(trailingSlot.implicitWidth) - 8
                                                            - row.spacing * (detailText.visible ? 3 : 2)))

    // The natural width, never the laid-out one: an enclosing layout may
    // size the header from it.
    implicitWidth: titleText.implicitWidth + (detailText.visible ? detailText.implicitWidth + row.spacing : 0)
                   + row.spacing * 2 + 8 + trailingSlot.implicitWidth
    implicitHeight: row.implicitHeight
    baselineOffset: titleText.y + titleText.baselineOffset

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Text {
            id: titleText
            objectName: "sectionTitle"
            Layout.alignment: Qt.AlignBaseline
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.min(Math.ceil(implicitWidth), header.textRoom)
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: header.title
            textFormat: Text.PlainText
            font: Theme.titleFont
            color: header.foreground
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: detailText
            objectName: "sectionDetail"
            Layout.alignment: Qt.AlignBaseline
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.min(Math.ceil(implicitWidth),
                                            Math.max(0, header.textRoom - titleText.Layout.preferredWidth))
            visible: header.detail.length > 0
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: header.detail
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: Theme.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1

            HoverHandler {
                id: detailHover
            }
            ToolTip.visible: detailHover.hovered && detailText.truncated
            ToolTip.delay: 600
            ToolTip.text: header.detail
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
