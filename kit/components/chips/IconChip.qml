import QtQuick
import Corvalinth.Kit

// A white symbol on a rounded tile shaded from the tint down to a lighter tint.
Item {
    id: chip

    required property string symbol
    required property color tint
    required property real size

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: chip.size * Theme.iconChipRadiusRatio
        border.width: 0.5
        border.color: Theme.withOpacity("#ffffff", 0.14)
        gradient: Gradient {
            GradientStop { position: 0; color: chip.tint }
            GradientStop { position: 1; color: Theme.withOpacity(chip.tint, 0.78) }
        }
    }
    SymbolIcon {
        anchors.centerIn: parent
        symbol: chip.symbol
        tint: "#ffffff"
        size: chip.size * 0.48
    }
}
