import QtQuick
import Corvalinth.Kit

// One meter card of the system monitor: an icon chip and label, the card's
// figures (its children), and a graph standing on the card's lower edge.
Rectangle {
    id: card

    required property string symbol
    required property color tint
    required property string label
    property bool accented: false
    // The graph along the card's lower edge, 14 in from the sides; its
    // height is its own.
    property Item graphic: null
    default property alias content: figures.data

    // 8 more than the cards' stated 162: with the desktop's UI face the
    // memory card's fourth legend row was cut at the card's edge.
    implicitHeight: 170
    radius: Theme.cardRadius
    color: Theme.surface
    border.width: Theme.hairlineWidth
    border.color: card.accented ? Theme.withOpacity(card.tint, 0.28) : Theme.hairline
    clip: true

    Column {
        x: 14
        y: 12
        width: card.width - 28
        spacing: 0

        Row {
            spacing: 9
            bottomPadding: 11

            IconChip {
                anchors.verticalCenter: parent.verticalCenter
                symbol: card.symbol
                tint: card.tint
                size: 24
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.label
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: card.accented ? card.tint : Theme.textSecondary
            }
        }
        Column {
            id: figures
            width: parent.width
            spacing: 0
        }
    }

    Item {
        id: graphicSlot
        x: 14
        width: card.width - 28
        height: card.graphic ? card.graphic.height : 0
        anchors.bottom: card.bottom
    }
    onGraphicChanged: {
        if (card.graphic) {
            card.graphic.parent = graphicSlot;
            card.graphic.width = Qt.binding(() => graphicSlot.width);
        }
    }
}
