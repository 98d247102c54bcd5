import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// A checkbox drawn in the Theme's colours. Without `shownText` its label is
// only its accessible name (`text`).
CheckBox {
    id: box

    property string shownText: ""

    padding: 0
    spacing: 6
    hoverEnabled: true
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.name: text

    indicator: Rectangle {
        x: box.leftPadding
        y: (box.height - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: Theme.smallRadius
        color: box.checked ? Theme.accent : Theme.surface
        border.width: box.checked ? 0 : Theme.hairlineWidth
        border.color: box.hovered ? Theme.textTertiary : Theme.strongHairline

        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "\u2713"
            textFormat: Text.PlainText
            font: Theme.captionStrongFont
            color: Theme.onAccent
        }
    }
    contentItem: Text {
        leftPadding: box.shownText.length > 0 ? box.indicator.width + box.spacing : 0
        visible: box.shownText.length > 0
        text: box.shownText
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        verticalAlignment: Text.AlignVCenter
    }
    implicitWidth: shownText.length > 0 ? contentItem.implicitWidth : implicitIndicatorWidth
    implicitHeight: Math.max(implicitIndicatorHeight, shownText.length > 0 ? contentItem.implicitHeight : 0)
}
