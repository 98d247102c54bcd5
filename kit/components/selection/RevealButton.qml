import QtQuick
import Corvalinth.Kit

// The small magnifying glass at the end of a row: shows the item in the
// file manager with the item selected.
IconButton {
    // The item's path as its bytes.
    required property var path

    symbol: "magnifyingglass"
    help: "Show in Folder"
    onClicked: Desktop.showInFolder(path)
}
