import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// The actions on one item of the map: show it in the file manager, preview
// it, copy its path (and, for list rows, its name).
Menu {
    id: menu

    property string path: ""
    property bool offersCopyName: false

    signal previewRequested(string path)

    MenuItem {
        text: "Show in Folder"
        onTriggered: Desktop.showInFolder(menu.path)
    }
    MenuItem {
        text: "Preview"
        onTriggered: menu.previewRequested(menu.path)
    }
    MenuSeparator {}
    MenuItem {
        text: "Copy Path"
        onTriggered: Desktop.copyPath(menu.path)
    }
    MenuItem {
        text: "Copy Name"
        visible: menu.offersCopyName
        height: visible ? implicitHeight : 0
        onTriggered: Desktop.copyName(menu.path)
    }
}
