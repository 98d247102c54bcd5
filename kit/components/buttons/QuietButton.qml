import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// The quiet capsule button: primary text on a faint capsule that darkens
// while hovered and more while pressed.
T.Button {
    id: button

    property bool large: false
    property string symbol: ""

    hoverEnabled: true
    font: large ? Theme.largeQuietButtonFont : Theme.quietButtonFont
    leftPadding: large ? 16 : 11
    rightPadding: large ? 16 : 11
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: large ? 34 : 26
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.name: text

    contentItem: ButtonLabel {
        text: button.text
        symbol: button.symbol
        font: button.font
        color: Theme.textPrimary
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.withOpacity(Theme.textPrimary, button.pressed ? 0.16 : (button.hovered ? 0.11 : 0.075))

        FocusRing {
            shown: button.visualFocus
            cornerRadius: parent.radius
        }
    }
}
