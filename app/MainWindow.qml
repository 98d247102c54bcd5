import QtQuick
import QtQuick.Controls
import Corvalinth.App

ApplicationWindow {
    id: window
    width: 1160
    height: 780
    minimumWidth: 940
    minimumHeight: 620
    visible: true
    title: "Corvalinth"

    menuBar: AppMenuBar {
        onQuitRequested: window.close()
    }

    Label {
        anchors.centerIn: parent
        text: "Corvalinth"
    }
}
