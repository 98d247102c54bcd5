import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A choice of the settings form: a small round mark in the Theme's accent
// before its label.
T.RadioButton {
    id: radio

    hoverEnabled: true
    spacing: 8
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding // the text is padded past the mark
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight) + topPadding + bottomPadding
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.name: text
    // A screen reader's Toggle or Press chooses as a click does, so the owner
    // hears `toggled`; a chosen radio stays chosen.
    Accessible.onToggleAction: radio.chooseAsClicked()
    Accessible.onPressAction: radio.chooseAsClicked()

    function chooseAsClicked() {
        if (!radio.enabled)
            return
        if (!radio.checked) {
            radio.toggle()
            radio.toggled()
        }
        radio.clicked()
    }

    indicator: Rectangle {
        x: radio.leftPadding
        y: (radio.height - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: width / 2
        color: radio.checked ? Theme.accent : Theme.surface
        border.width: radio.checked ? 0 : Theme.hairlineWidth
        border.color: radio.hovered ? Theme.textTertiary : Theme.strongHairline

        Rectangle {
            anchors.centerIn: parent
            width: 6
            height: 6
            radius: 3
            visible: radio.checked
            color: Theme.onAccent
        }
        FocusRing {
            shown: radio.visualFocus
            cornerRadius: parent.radius
        }
    }
    contentItem: Text {
        leftPadding: radio.indicator.width + radio.spacing
        verticalAlignment: Text.AlignVCenter
        text: radio.text
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textPrimary
    }
}
