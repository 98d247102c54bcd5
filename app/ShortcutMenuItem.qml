import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.App
import Corvalinth.Kit

// A menu item that shows its action's keyboard shortcut at its trailing end.
// An item without an action may show the keys of a shortcut the menu bar
// owns: the keys are only shown, so the shortcut stays unambiguous. Its
// width asks for the title and the keys whole; the keys are never cut, and
// in a menu held narrower than that only the title gives way.
MenuItem {
    id: item

    property var keys: item.action ? item.action.shortcut : ""
    readonly property string shortcutText: Shell.shortcutText(item.keys)

    readonly property real keysGap: 32

    implicitWidth: Math.max(220, Math.ceil(textWidth.advanceWidth + keysWidth.advanceWidth) + keysGap + leftPadding
                                     + rightPadding)
    Accessible.description: item.shortcutText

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
            width: parent.width - (item.shortcutText.length > 0 ? Math.ceil(keysWidth.advanceWidth) + item.keysGap : 0)
            elide: Text.ElideRight
            text: item.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: item.enabled ? (item.highlighted ? Theme.onAccent : Theme.textPrimary) : Theme.textQuaternary
        }
        Text {
            objectName: "menuItemKeys"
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
