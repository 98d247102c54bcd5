pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The list mode: the biggest files beneath the folder on display, ranked.
Rectangle {
    id: pane

    required property MapScreenState state

    color: Theme.windowBackground

    Text {
        visible: pane.state.listRowCount === 0
        x: 20
        y: 26
        text: "Nothing here is big enough to rank."
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textTertiary
    }

    RowActionsMenu {
        id: rowMenu
    }

    ListView {
        id: list
        objectName: "mapList"
        anchors.fill: parent
        visible: pane.state.listRowCount > 0
        model: pane.state.listRows
        clip: true
        reuseItems: true
        topMargin: 6
        bottomMargin: 6
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Item {
            id: row
            required property var node
            required property int rank
            required property string name
            required property var path
            required property bool hovered
            required property real size
            required property int kind
            required property int index

            width: ListView.view.width
            implicitHeight: line.implicitHeight + 10
            Accessible.role: Accessible.ListItem
            Accessible.name: row.rank + ". " + row.name

            Rectangle {
                anchors.fill: parent
                color: row.hovered ? Theme.subtleFill : "transparent"
            }
            Hairline {
                visible: row.index > 0
                width: parent.width
                inset: 20
            }
            RowLayout {
                id: line
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 10
                Text {
                    Layout.preferredWidth: 26
                    horizontalAlignment: Text.AlignRight
                    text: String(row.rank)
                    textFormat: Text.PlainText
                    font: Theme.digitsCaptionFont
                    color: Theme.textTertiary
                }
                KindSwatch {
                    kind: row.kind
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        font: Theme.bodyMediumFont
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    PathText {
                        Layout.fillWidth: true
                        path: row.path
                    }
                }
                SizeText {
                    Layout.leftMargin: 8
                    bytes: row.size
                    tint: Theme.textPrimary
                }
            }
            HoverHandler {
                onHoveredChanged: hovered ? pane.state.enterListRow(row.path) : pane.state.leaveListRow(row.path)
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: AppModel.selectedNode = row.node
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: rowMenu.popupFor(row.path)
            }
        }
    }
}
