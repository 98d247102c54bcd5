import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// The actions on the map's pinned or hovered tile: show it in the file
// manager, preview it in the window's preview, copy its path.
Menu {
    id: menu

    // The tile's path as its bytes.
    property var path: ""

    function popupFor(itemPath) {
        menu.path = itemPath
        menu.popup()
    }

    MenuItem {
        text: "Show in Folder"
        onTriggered: Desktop.showInFolder(menu.path)
    }
    MenuItem {
        text: "Preview"
        onTriggered: Preview.show(menu.path)
    }
    MenuSeparator {}
    MenuItem {
        text: "Copy Path"
        onTriggered: Desktop.copyPath(menu.path)
    }
}
