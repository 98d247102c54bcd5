import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A toggle of the settings form: a small rounded box, filled with the
// Theme's accent and ticked when on, before its label.
T.CheckBox {
    id: check

    hoverEnabled: true
    spacing: 8
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding // the text is padded past the mark
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight) + topPadding + bottomPadding
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.name: text
    // A screen reader's Toggle or Press changes the box as a click does, so
    // its owner hears `toggled` (the default would set `checked` unheard).
    Accessible.onToggleAction: check.changeAsClicked()
    Accessible.onPressAction: check.changeAsClicked()

    function changeAsClicked() {
        if (!check.enabled)
            return
        check.toggle()
        check.toggled()
        check.clicked()
    }

    indicator: Rectangle {
        x: check.leftPadding
        y: (check.height - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 4
        color: check.checked ? Theme.accent : Theme.surface
        border.width: check.checked ? 0 : Theme.hairlineWidth
        border.color: check.hovered ? Theme.textTertiary : Theme.strongHairline

        SymbolIcon {
            anchors.centerIn: parent
            visible: check.checked
            symbol: "checkmark"
            tint: Theme.onAccent
            size: 10
        }
        FocusRing {
            shown: check.visualFocus
            cornerRadius: parent.radius
        }
    }
    contentItem: Text {
        leftPadding: check.indicator.width + check.spacing
        verticalAlignment: Text.AlignVCenter
        text: check.text
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textPrimary
    }
}
