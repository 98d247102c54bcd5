import QtQuick
import Corvalinth.Kit

// The card background: a rounded surface with a 1-pixel hairline border
// inside its edge and, when raised, a soft shadow. Fill the card with it.
Item {
    id: panel

    property real cornerRadius: Theme.cardRadius
    property bool raised: false

    SoftShadow {
        visible: panel.raised
        margin: Theme.raisedShadowRadius + Theme.raisedShadowOffsetY
        anchors.fill: panel
        anchors.margins: -margin
        color: Theme.shadow
        blurRadius: Theme.raisedShadowRadius
        cornerRadius: panel.cornerRadius
        offsetY: Theme.raisedShadowOffsetY
    }
    Rectangle {
        anchors.fill: parent
        radius: panel.cornerRadius
        color: Theme.surface
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline
    }
}
