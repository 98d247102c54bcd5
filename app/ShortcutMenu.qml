import QtQuick
import QtQuick.Controls.Basic

// A menu of ShortcutMenuItems that is as wide as its widest item asks, so
// no title or shortcut is ever cut by the menu's edge.
Menu {
    id: menu

    readonly property real widestItem: {
        let widest = 0
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        return widest
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, widestItem + leftPadding + rightPadding)
}
