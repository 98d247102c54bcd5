import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// The check box. Its label is its accessible name (`name`), shown beside
// the box only when `shownText` is set. The caller changes the selection in
// `onClicked`; `ticked` follows it.
T.CheckBox {
    id: box

    required property string name
    required property bool ticked
    property string shownText: ""

    // The selection decides the tick; a click only asks to change it, so
    // the box never flips itself (and stays a checkbox to assistive tools).
    checked: ticked
    nextCheckState: function() { return box.checkState }
    text: name
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0
    spacing: 6
    opacity: enabled ? 1 : Theme.disabledOpacity
    implicitWidth: shownText.length > 0 ? contentItem.implicitWidth : 16
    implicitHeight: Math.max(16, shownText.length > 0 ? contentItem.implicitHeight : 0)
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: ticked
    // A screen reader's Toggle or Press asks for the change the way a click
    // does; left to the default, it would flip `checked` by itself, cut it
    // loose from the selection and leave the selection as it was.
    Accessible.onToggleAction: box.askToChange()
    Accessible.onPressAction: box.askToChange()

    function askToChange() {
        if (box.enabled)
            box.clicked()
    }

    indicator: Rectangle {
        x: 1
        y: (box.height - height) / 2
        width: 14
        height: 14
        radius: Theme.smallRadius
        color: box.ticked ? Theme.accent : Theme.surface
        border.width: Theme.hairlineWidth
        border.color: box.ticked ? Theme.accent : (box.hovered ? Theme.textTertiary : Theme.strongHairline)

        FocusRing {
            shown: box.visualFocus
            cornerRadius: parent.radius
        }

        Text {
            anchors.centerIn: parent
            visible: box.ticked
            text: "\u2713"
            textFormat: Text.PlainText
            font: Theme.captionStrongFont
            color: Theme.onAccent
        }
    }
    contentItem: Text {
        leftPadding: box.shownText.length > 0 ? 16 + box.spacing : 0
        visible: box.shownText.length > 0
        text: box.shownText
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        verticalAlignment: Text.AlignVCenter
    }
}
