import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// The capsule of an answer that cannot be undone, in the danger colour;
// faded while disabled.
T.Button {
    id: button

    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 26
    opacity: !enabled ? Theme.disabledOpacity : (pressed ? 0.82 : 1)
    Accessible.name: text

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: Theme.primaryButtonFont
        color: Theme.onAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.danger

        FocusRing {
            shown: button.visualFocus
            cornerRadius: parent.radius
        }
    }
}
