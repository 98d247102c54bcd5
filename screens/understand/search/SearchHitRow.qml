import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// One hit: kind, name, where it is, what more matched inside, its size, and
// the way to the map and to the file manager. A click shows it on the map.
Item {
    id: row

    required property var hit
    required property bool hasTree
    signal showOnMap()
    signal contextMenu()

    readonly property string moreInside: SearchTexts.containedMatches(hit.containedMatches, hit.containedBytes)

    implicitHeight: layout.implicitHeight + 10
    Accessible.role: Accessible.ListItem
    Accessible.name: hit.name + ", " + KitFormat.bytes(hit.size)

    Rectangle {
        anchors.fill: parent
        color: pointer.containsMouse ? Theme.subtleFill : "transparent"
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                row.contextMenu()
            else
                row.showOnMap()
        }
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 10

        KindSwatch {
            kind: row.hit.kind
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                // The name takes the room there is, up to its own width, and
                // gives way in the middle; "folder" stays beside it in full.
                Text {
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth + 1
                    text: row.hit.name
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Text {
                    visible: row.hit.isDirectory
                    Layout.minimumWidth: implicitWidth
                    text: "folder"
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                }
            }
            PathText {
                Layout.fillWidth: true
                path: row.hit.path
            }
            Text {
                visible: row.moreInside.length > 0
                text: row.moreInside
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.accent
                HoverHandler {
                    id: moreHover
                }
                ToolTip.visible: moreHover.hovered
                ToolTip.delay: 600
                ToolTip.text: "Matches inside this folder, counted here instead of listed separately"
            }
        }
        SizeText {
            Layout.leftMargin: 8
            bytes: row.hit.size
            tint: Theme.textPrimary
        }
        IconButton {
            visible: row.hasTree
            symbol: "arrow.down.right"
            help: "Show where this sits on the map"
            onClicked: row.showOnMap()
        }
        RevealButton {
            path: row.hit.path
        }
    }
}
