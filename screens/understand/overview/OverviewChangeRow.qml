import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// One row of "What changed": symbol, name over path, the size, and the
// button that shows it in the file manager. 44 high with its padding.
Column {
    id: change

    // {key, path (bytes), name, suffix, figure}
    required property var row
    required property bool first
    required property OverviewState overview
    required property string symbol
    required property color symbolTint
    required property color figureTint
    readonly property bool highlighted: (change.overview.hovered, change.overview.isHovered(change.row.path))

    Hairline {
        visible: !change.first
        width: change.width
        inset: 6
    }

    Item {
        objectName: "changeRow"
        width: change.width
        height: 44
        Accessible.role: Accessible.ListItem
        Accessible.name: change.row.name + ", " + change.row.figure

        Rectangle {
            anchors.fill: parent
            radius: Theme.rowRadius
            color: change.highlighted ? Theme.subtleFill : "transparent"
        }
        HoverHandler {
            onHoveredChanged: hovered ? change.overview.enterRow(change.row.path) : change.overview.leaveRow(change.row.path)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: change.overview.requestRowMenu(change.row.path)
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            spacing: 10

            Item {
                Layout.preferredWidth: 20
                Layout.preferredHeight: icon.height
                SymbolIcon {
                    id: icon
                    anchors.centerIn: parent
                    symbol: change.symbol
                    tint: change.symbolTint
                    size: Theme.pixelSizeOf(Theme.labelStrongFont)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: change.row.name
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                PathText {
                    Layout.fillWidth: true
                    path: change.row.path
                    suffix: change.row.suffix
                }
            }
            Item {
                Layout.minimumWidth: 8
            }
            Text {
                Layout.preferredWidth: 84
                horizontalAlignment: Text.AlignRight
                text: change.row.figure
                textFormat: Text.PlainText
                font: Theme.smallNumberFont
                color: change.figureTint
            }
            RevealButton {
                path: change.row.path
            }
        }
    }
}
