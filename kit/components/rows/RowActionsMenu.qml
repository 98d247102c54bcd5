import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// The context menu of a row standing for a file or folder. Open it with
// `popupFor(path)` from a right click (a RowMenuArea on a row that is a
// button, whose own handlers would take every button), the path given as
// the row's bytes so every action reaches the very file.
Menu {
    id: menu

    property var path: ""

    function popupFor(itemPath) {
        path = itemPath
        popup()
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
    MenuItem {
        text: "Copy Name"
        onTriggered: Desktop.copyName(menu.path)
    }
}
