import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.App
import Corvalinth.Kit

// The sidebar's Trash row: what the home Trash holds; a click, Space or
// Enter opens it.
T.AbstractButton {
    id: row

    readonly property bool full: WindowFacts.trashFull

    objectName: "sidebarTrash"
    implicitWidth: 180
    implicitHeight: implicitContentHeight + 6
    hoverEnabled: true
    text: "Trash"
    Accessible.role: Accessible.Button
    Accessible.name: WindowFacts.trashAccessibleName
    Accessible.onPressAction: row.clicked()
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: WindowFacts.trashHelp
    onClicked: Desktop.openTrash()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()

    // The hover and the ring reach a little past the text on both sides.
    leftInset: -6
    rightInset: -6

    // The pointing hand, from an area that takes no button: a pointer
    // handler inside the row would make it take the middle and right
    // buttons too, and open the Trash on them.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 7
        color: row.hovered ? Theme.hairline : "transparent"

        FocusRing {
            shown: row.visualFocus
            cornerRadius: parent.radius
        }
    }
    contentItem: RowLayout {
        spacing: 6

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            symbol: row.full ? "trash.fill" : "trash"
            tint: Theme.textSecondary
            size: 12
            opacity: row.full || WindowFacts.trashUnreadable ? 1 : 0.75
        }
        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: row.text
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            Accessible.ignored: true
        }
        Text {
            Layout.alignment: Qt.AlignVCenter
            text: WindowFacts.trashDetail
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: row.full ? Theme.textSecondary : Theme.textTertiary
            Accessible.ignored: true
        }
    }
}
