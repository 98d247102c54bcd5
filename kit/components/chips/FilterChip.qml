import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A toggle chip. Clicking runs `clicked`; the caller flips `isOn`.
T.AbstractButton {
    id: chip

    required property string label
    property string symbol: ""
    required property bool isOn

    text: label
    // Checkable, so assistive technology is told of a toggle and its state
    // (the role alone is replaced by the button's own once it listens). The
    // caller decides: the binding wins back whatever the click flipped.
    checkable: true
    checked: isOn
    onToggled: checked = Qt.binding(() => chip.isOn)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: isOn
    Accessible.name: label
    // A screen reader's Toggle or Press asks the caller, as a click does;
    // left to the default it would flip `checked` alone and cut its binding.
    Accessible.onToggleAction: if (chip.enabled) chip.clicked()
    Accessible.onPressAction: if (chip.enabled) chip.clicked()

    readonly property color foreground: isOn ? Theme.accent : Theme.textSecondary

    contentItem: Row {
        spacing: 5

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.symbol.length > 0
            symbol: chip.symbol
            tint: chip.foreground
            size: Theme.pixelSizeOf(Theme.smallCapsFont)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            font: Theme.withWeight(Theme.captionFont, chip.isOn ? Font.DemiBold : Font.Medium)
            color: chip.foreground
        }
    }

    background: Rectangle {
        radius: height / 2
        color: chip.isOn ? Theme.accentWash : (chip.hovered ? Theme.raisedSurface : Theme.surface)
        border.width: Theme.hairlineWidth
        border.color: chip.isOn ? Theme.withOpacity(Theme.accent, 0.45) : Theme.hairline

        FocusRing {
            shown: chip.visualFocus
            cornerRadius: parent.radius
        }

        Behavior on color {
            enabled: !Theme.reduceMotion
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }
}
