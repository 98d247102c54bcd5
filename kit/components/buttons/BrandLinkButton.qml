import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A text link in the accent colour, underlined while the pointer is over it.
T.Button {
    id: button

    property string symbol: ""

    hoverEnabled: true
    font: Theme.bodyFont
    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    opacity: !enabled ? Theme.disabledOpacity : (pressed ? 0.7 : 1)
    Accessible.name: text

    contentItem: ButtonLabel {
        text: button.text
        symbol: button.symbol
        font: button.font
        color: Theme.accent
        underline: button.hovered && button.enabled
    }

    background: Item {
        FocusRing {
            shown: button.visualFocus
            cornerRadius: 4
        }
    }
}
