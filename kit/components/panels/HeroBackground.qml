import QtQuick
import Corvalinth.Kit

// The hero card's background: the surface, washed with the accent from a
// point at 12 % of the width and half the height.
Item {
    id: hero

    property real cornerRadius: Theme.cardRadius

    Rectangle {
        anchors.fill: parent
        radius: hero.cornerRadius
        color: Theme.surface
    }
    RadialWash {
        anchors.fill: parent
        cornerRadius: hero.cornerRadius
        color: Theme.accentWash
        centerX: 0.12
        centerY: 0.5
        radius: 420
    }
}
