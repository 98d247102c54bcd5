import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvalinth.Kit

// The context menu of a row standing for a file or folder. Open it with
// `popupFor(path)` (e.g. from a right-click TapHandler), the path given as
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
        onTriggered: {
            if (!menu.preview)
                menu.preview = previewDialog.createObject(T.Overlay.overlay)
            menu.preview.show(menu.path)
        }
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

    // Made on the first preview: a screen holds one menu per row.
    property PreviewDialog preview: null
    Component {
        id: previewDialog
        PreviewDialog {}
    }
}
