import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The bar across the top of a pane: its content (default children) in one
// vertically centred row, 12 apart, padded 20 left and right and 10 above
// and below, on the bar background.
Item {
    id: bar

    default property alias content: row.data

    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 20

    BarBackground {
        anchors.fill: parent
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12
    }
}
