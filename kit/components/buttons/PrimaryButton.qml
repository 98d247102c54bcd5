import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// The primary capsule button: accent capsule, one line of text, a soft
// accent shadow while enabled. The whole fades when disabled or pressed.
T.Button {
    id: button

    property bool large: false
    property string symbol: ""

    hoverEnabled: true
    font: large ? Theme.largePrimaryButtonFont : Theme.primaryButtonFont
    leftPadding: large ? 18 : 12
    rightPadding: large ? 18 : 12
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: large ? 34 : 26
    opacity: !enabled ? Theme.disabledOpacity : (pressed ? 0.82 : 1)
    Accessible.name: text

    contentItem: ButtonLabel {
        text: button.text
        symbol: button.symbol
        font: button.font
        color: Theme.onAccent
    }

    background: Item {
        SoftShadow {
            margin: Theme.primaryShadowRadius + Theme.primaryShadowOffsetY
            anchors.fill: parent
            anchors.margins: -margin
            color: Theme.withOpacity(Theme.accent, button.enabled ? Theme.primaryShadowOpacity : 0)
            blurRadius: Theme.primaryShadowRadius
            cornerRadius: parent.height / 2
            offsetY: Theme.primaryShadowOffsetY
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.height / 2
            color: Theme.accent
        }
        FocusRing {
            shown: button.visualFocus
            cornerRadius: parent.height / 2
        }
    }
}
