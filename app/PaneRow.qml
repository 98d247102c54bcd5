import QtQuick
import QtQuick.Templates as T
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// One row of the sidebar's pane list: symbol, title and the pane's badge. A
// click opens the pane; from the keyboard the list moves its cursor (the
// row with the focus ring) and opens the pane on Enter or Space.
T.ItemDelegate {
    id: row

    required property string raw
    required property string title
    required property string symbol
    required property int value

    readonly property bool current: AppModel.pane === value
    readonly property string badge: WindowFacts.badges[raw] ?? ""
    // Only the keyboard gives the list focus: its rows take none from a click.
    readonly property bool keyboardCursor: ListView.isCurrentItem && ListView.view.activeFocus

    // The row under the cursor holds the list's focus, so assistive
    // technology follows the cursor from row to row.
    focus: ListView.isCurrentItem
    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    highlighted: current
    text: title
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.description: badge

    onClicked: AppModel.pane = value

    contentItem: Row {
        spacing: 6

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.symbol
            tint: row.current ? Theme.accent : Theme.textSecondary
            size: 13
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - badgeText.width - (badgeText.visible ? 4 : 0)
            text: row.title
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

        FocusRing {
            // on the row's own edge: the rows above and below lie close
            shown: row.keyboardCursor
            anchors.margins: 0
            cornerRadius: parent.radius
        }
    }
}
