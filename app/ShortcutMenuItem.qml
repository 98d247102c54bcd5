import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.App
import Corvalinth.Kit

// A menu item that shows its action's keyboard shortcut at its trailing end.
// An item without an action may show the keys of a shortcut the menu bar
// owns: the keys are only shown, so the shortcut stays unambiguous.
MenuItem {
    id: item

    property var keys: item.action ? item.action.shortcut : ""
    readonly property string shortcutText: Shell.shortcutText(item.keys)

    implicitWidth: Math.max(220, textWidth.advanceWidth + keysWidth.advanceWidth + 56)

    TextMetrics {
        id: textWidth
        font: Theme.bodyFont
        text: item.text
    }
    TextMetrics {
        id: keysWidth
        font: Theme.captionFont
        text: item.shortcutText
    }

    contentItem: Item {
        implicitHeight: 18

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: item.enabled ? (item.highlighted ? Theme.onAccent : Theme.textPrimary) : Theme.textQuaternary
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: item.shortcutText
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: item.highlighted ? Theme.onAccent : Theme.textTertiary
        }
    }
    background: Rectangle {
        implicitHeight: 28
        color: item.highlighted ? Theme.accent : "transparent"
        radius: 4
    }
}
