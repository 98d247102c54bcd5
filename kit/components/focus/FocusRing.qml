import QtQuick
import Corvalinth.Kit

// The keyboard focus ring: an accent outline just outside its parent, shown
// while the control it belongs to has focus from the keyboard. Pointer
// clicks never show it. Place it inside the control's background.
Rectangle {
    id: ring

    // The control's `visualFocus`.
    required property bool shown
    // The control's own corner radius; the ring follows it at its distance.
    property real cornerRadius: 6

    readonly property real gap: 2

    objectName: "focusRing"

    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: cornerRadius > 0 ? cornerRadius + gap + border.width : 0
    color: "transparent"
    border.width: 2
    border.color: Theme.withOpacity(Theme.accent, Theme.highContrast ? 1 : 0.75)
    visible: shown
}
