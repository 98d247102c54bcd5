import QtQuick
import Corvalinth.Kit

// The emblem heading the working and empty states: two still rings around a
// symbol tile, and while a job works a ring that grows from the tile to the
// outer ring and fades, every 1.8 s. Under reduced motion the ring stands
// still at the tile's size.
Item {
    id: mark

    required property string symbol
    required property color tint
    property bool pulsing: false

    implicitWidth: 128
    implicitHeight: 128
    Accessible.ignored: true

    Rectangle {
        anchors.centerIn: parent
        width: 128
        height: 128
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.withOpacity(mark.tint, 0.16)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 88
        height: 88
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.withOpacity(mark.tint, 0.3)
    }
    Rectangle {
        id: pulse
        objectName: "pulseRing"
        visible: mark.pulsing
        anchors.centerIn: parent
        property real diameter: 56
        width: diameter
        height: diameter
        radius: diameter / 2
        color: "transparent"
        border.width: 1.5
        border.color: mark.tint
        opacity: 0.45

        ParallelAnimation {
            running: mark.pulsing && !Theme.reduceMotion && mark.visible
            loops: Animation.Infinite
            onStopped: {
                pulse.diameter = 56
                pulse.opacity = 0.45
            }
            NumberAnimation { target: pulse; property: "diameter"; from: 56; to: 128; duration: 1800; easing.type: Easing.OutCubic }
            NumberAnimation { target: pulse; property: "opacity"; from: 0.45; to: 0; duration: 1800; easing.type: Easing.OutCubic }
        }
    }
    SoftShadow {
        // the chip's shadow, soft and in its own tint
        margin: 14 + 6
        anchors.centerIn: chip
        width: 56 + 2 * margin
        height: 56 + 2 * margin
        color: Theme.withOpacity(mark.tint, 0.35)
        blurRadius: 14
        cornerRadius: 56 * Theme.iconChipRadiusRatio
        offsetY: 6
    }
    IconChip {
        id: chip
        anchors.centerIn: parent
        symbol: mark.symbol
        tint: mark.tint
        size: 56
    }
}
