import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The settings window: the four settings, and the About page with the
// diagnostic report.
Window {
    id: settings

    function present() {
        settings.show()
        settings.raise()
        settings.requestActivate()
    }

    title: qsTr("Corvalinth Settings")
    width: 460
    minimumWidth: 460
    maximumWidth: 460
    height: Math.max(420, column.implicitHeight)
    color: Theme.windowBackground
    flags: Qt.Dialog

    Shortcut {
        sequences: ["Ctrl+W", "Escape"]
        onActivated: settings.close()
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            Layout.fillWidth: true
            TabButton {
                text: qsTr("General")
                icon.source: Theme.symbolSource("gearshape", Theme.textSecondary)
            }
            TabButton {
                text: qsTr("About")
                icon.source: Theme.symbolSource("info.circle", Theme.textSecondary)
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            GeneralSettings {}
            AboutSettings {}
        }
    }
}
