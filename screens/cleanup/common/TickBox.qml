import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A checkbox with its label hidden: the label is only its accessible name.
// The caller changes the selection in `onClicked`; `ticked` follows it.
T.CheckBox {
    id: box

    required property string name
    required property bool ticked

    // The selection decides the tick; a click only asks to change it, so
    // the box never flips itself (and stays a checkbox to assistive tools).
    checked: ticked
    nextCheckState: function() { return box.checkState }
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: 16
    implicitHeight: 16
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: ticked

    indicator: Rectangle {
        x: 1
        y: 1
        width: 14
        height: 14
        radius: 4
        color: box.ticked ? Theme.accent : Theme.surface
        border.width: Theme.hairlineWidth
        border.color: box.ticked ? Theme.accent : (box.hovered ? Theme.textTertiary : Theme.strongHairline)

        Text {
            anchors.centerIn: parent
            visible: box.ticked
            text: "\u2713"
            textFormat: Text.PlainText
            font: Theme.captionStrongFont
            color: Theme.onAccent
        }
    }
    contentItem: Item {}
}
