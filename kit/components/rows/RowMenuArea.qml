import QtQuick

// Where a right click on a row that is itself a button asks for the row's
// menu (`onClicked`). A MouseArea, not a TapHandler: a pointer handler
// inside a button makes the button take every mouse button, so a right
// click would click the row too (open the item on the map, or show it in
// the file manager) and the menu would be left behind.
MouseArea {
    anchors.fill: parent
    z: 1
    acceptedButtons: Qt.RightButton
}
