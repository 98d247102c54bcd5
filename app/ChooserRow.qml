import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// One entry of the file chooser's list: a folder or a text file.
T.ItemDelegate {
    id: row

    required property int index
    required property string name
    required property bool isFolder

    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    text: name
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.selectable: true
    Accessible.selected: highlighted

    contentItem: Row {
        spacing: 8

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.isFolder ? "folder" : "doc.text"
            tint: row.isFolder ? Theme.accent : Theme.textSecondary
            size: 13
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x
            text: row.name
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textPrimary
            elide: Text.ElideMiddle
        }
    }

    background: Rectangle {
        radius: 6
        color: row.highlighted ? Theme.accentWash : (row.hovered ? Theme.subtleFill : "transparent")
    }
}
