import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvalinth.Kit

// A borderless button that shows only a symbol; its help text is also its
// accessible name.
T.Button {
    id: button

    required property string symbol
    required property string help
    property color tint: Theme.textTertiary
    property real symbolSize: Theme.pixelSizeOf(Theme.labelStrongFont)

    hoverEnabled: true
    padding: 0
    implicitWidth: 22
    implicitHeight: 20
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.role: Accessible.Button
    Accessible.name: help
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: help

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.symbol
            tint: button.pressed ? Theme.textPrimary : (button.hovered ? Theme.textSecondary : button.tint)
            size: button.symbolSize
        }
    }
    background: Rectangle {
        radius: 5
        color: button.hovered ? Theme.subtleFill : "transparent"

        FocusRing {
            shown: button.visualFocus
            cornerRadius: parent.radius
        }
    }
}
