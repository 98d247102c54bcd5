import QtQuick
import QtQuick.Controls

MenuBar {
    id: bar
    signal quitRequested()

    Menu {
        title: qsTr("&File")
        Action {
            text: qsTr("Quit")
            shortcut: "Ctrl+Q"
            onTriggered: bar.quitRequested()
        }
    }
}
