import QtQuick
import Corvalinth.Kit

// Asked when the program should end while a removal or the emptying of the
// Trash still runs: the program stays and the removal goes on.
ConfirmDialog {
    title: qsTr("Removal is still in progress")
    message: qsTr("Wait for the removal receipt before quitting Corvalinth.")
    confirmText: qsTr("Continue Removal")
    cancelText: ""
}
