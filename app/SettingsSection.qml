import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// One group of the settings form, on a card.
Rectangle {
    id: section

    default property alias content: body.data

    Layout.fillWidth: true
    implicitHeight: body.implicitHeight + 24
    radius: 8
    color: Theme.surface
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6
    }
}
