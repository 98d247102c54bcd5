import QtQuick
import QtQuick.Templates as T
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// One row of the sidebar's pane list: symbol, title and the pane's badge.
T.ItemDelegate {
    id: row

    required property var modelData
    readonly property bool current: AppModel.pane === modelData.value
    readonly property string badge: WindowFacts.badges[modelData.raw] ?? ""

    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    highlighted: current
    text: modelData.title
    Accessible.role: Accessible.ListItem
    Accessible.name: modelData.title
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.description: badge

    onClicked: AppModel.pane = modelData.value

    contentItem: Row {
        spacing: 6

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.modelData.symbol
            tint: row.current ? Theme.accent : Theme.textSecondary
            size: 13
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - badgeText.width - (badgeText.visible ? 4 : 0)
            text: row.modelData.title
            textFormat: Text.PlainText
            font: row.current ? Theme.withWeight(Theme.bodyMediumFont, Font.DemiBold) : Theme.bodyMediumFont
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
    }

    Text {
        id: badgeText
        anchors.right: parent.right
        anchors.rightMargin: row.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: row.badge.length > 0
        text: row.badge
        textFormat: Text.PlainText
        font: Theme.digitsCaptionFont
        color: Theme.textSecondary
    }

    background: Rectangle {
        radius: 7
        color: row.current ? Theme.accentWash : (row.hovered ? Theme.subtleFill : "transparent")
    }
}
