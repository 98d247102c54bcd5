import QtQuick
import QtQuick.Controls
import Corvalinth.Kit

// Asked when the program should end while a removal or the emptying of the
// Trash still runs: the program stays and the removal goes on.
Dialog {
    id: guard

    anchors.centerIn: Overlay.overlay
    modal: true
    width: 380
    title: qsTr("Removal is still in progress")
    closePolicy: Popup.CloseOnEscape

    contentItem: Text {
        text: qsTr("Wait for the removal receipt before quitting Corvalinth.")
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textPrimary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: Item {
        implicitHeight: continueButton.implicitHeight + 24

        Button {
            id: continueButton
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Continue Removal")
            onClicked: guard.accept()
        }
    }
}
