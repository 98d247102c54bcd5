import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit
import Corvalinth.Understand

// One of the biggest items: name, a bar against the biggest, its size.
T.Button {
    id: row

    // {index, path (bytes), name, size, sizeText, isDirectory, help}
    required property var item
    required property OverviewState overview
    readonly property bool isHovered: (row.overview.hovered, row.overview.isHovered(row.item.path))

    objectName: "biggest-" + item.name
    hoverEnabled: true
    padding: 6
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: row.item.name + ", " + row.item.sizeText
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: row.item.help
    onHoveredChanged: hovered ? row.overview.enterRow(row.item.path) : row.overview.leaveRow(row.item.path)
    onClicked: row.overview.openBiggest(row.item.index)

    // The row's menu; the row itself answers the left button alone.
    RowMenuArea {
        onClicked: row.overview.requestRowMenu(row.item.path)
    }

    contentItem: RowLayout {
        spacing: 12
        Text {
            Layout.preferredWidth: 120
            text: row.item.name
            textFormat: Text.PlainText
            font: Theme.bodyMediumFont
            color: Theme.textPrimary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 8
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.hairline
            }
            Rectangle {
                objectName: "biggestBar"
                height: parent.height
                width: row.overview.barWidth(row.item.size, parent.width)
                radius: height / 2
                color: Theme.withOpacity(Theme.accent, row.isHovered ? 0.95 : 0.7)
            }
        }
        Text {
            Layout.preferredWidth: 70
            horizontalAlignment: Text.AlignRight
            text: row.item.sizeText
            textFormat: Text.PlainText
            font: Theme.smallNumberFont
            color: Theme.textPrimary
        }
    }
    background: Rectangle {
        radius: Theme.rowRadius
        color: row.isHovered ? Theme.subtleFill : "transparent"

        FocusRing {
            // on the row's own edge: the rows above and below lie close
            shown: row.visualFocus
            anchors.margins: 0
            cornerRadius: parent.radius
        }
    }
}
