import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit
import Corvalinth.Model

// The sidebar's Trash row: what the home Trash holds; a click opens it.
Item {
    id: row

    readonly property trashContents contents: AppModel.disk.trash
    readonly property bool full: StatusText.trashRowLooksFull(contents)

    implicitWidth: 180
    implicitHeight: Math.max(icon.height, detail.implicitHeight) + 6
    Accessible.role: Accessible.Button
    Accessible.name: StatusText.trashRowAccessibleName(contents)
    Accessible.onPressAction: Desktop.openTrash()
    ToolTip.visible: area.containsMouse
    ToolTip.delay: 600
    ToolTip.text: StatusText.trashRowHelp(contents)

    Rectangle {
        x: -6
        width: row.width + 12
        height: row.height
        radius: 7
        color: area.containsMouse ? Theme.hairline : "transparent"
    }
    SymbolIcon {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        symbol: row.full ? "trash.fill" : "trash"
        tint: Theme.textSecondary
        size: 12
        opacity: row.full || row.contents.isUnreadable ? 1 : 0.75
    }
    Text {
        anchors.left: icon.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: "Trash"
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        Accessible.ignored: true
    }
    Text {
        id: detail
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: StatusText.trashRowDetail(row.contents)
        textFormat: Text.PlainText
        font: Theme.digitsCaptionFont
        color: row.full ? Theme.textSecondary : Theme.textTertiary
        Accessible.ignored: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        anchors.leftMargin: -6
        anchors.rightMargin: -6
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Desktop.openTrash()
    }
}
