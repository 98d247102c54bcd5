import QtQuick
import Corvalinth.Kit
import Corvalinth.Understand

// One cell of the hit list: a slice of the card behind the rows (the first
// and last round their outer corners), the hairline above every row but the
// first, and the row itself.
Item {
    id: cell

    required property var modelData
    required property int index
    required property int rowCount
    required property bool hasTree
    // The hit's path as its bytes goes with each request.
    signal showOnMap(var path)
    signal contextMenu(var path)

    readonly property bool first: index === 0
    readonly property bool last: index === rowCount - 1

    implicitHeight: hitRow.implicitHeight + (first ? 0 : 1)

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        radius: cell.first || cell.last ? Theme.cardRadius : 0
        color: Theme.surface
    }
    Rectangle {
        visible: cell.first !== cell.last
        x: 20
        width: parent.width - 40
        height: parent.height / 2
        y: cell.first ? parent.height / 2 : 0
        color: Theme.surface
    }
    Hairline {
        visible: !cell.first
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 32
        anchors.rightMargin: 20
        anchors.top: parent.top
    }
    SearchHitRow {
        id: hitRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        hit: cell.modelData
        hasTree: cell.hasTree
        onShowOnMap: cell.showOnMap(cell.modelData.path)
        onContextMenu: cell.contextMenu(cell.modelData.path)
    }
}
