import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The settings window: the four settings, and the About page with the
// diagnostic report.
ApplicationWindow {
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
    // The content's height; while a notice shows, room for it below what
    // the page on show holds, so it never lies over a section.
    height: Math.max(420, column.implicitHeight,
                     notice.item ? tabs.height + pages.children[pages.currentIndex].implicitHeight + notice.item.height + 24 : 0)
    color: Theme.windowBackground
    // The style's own tip colours win over the application palette
    // unless the window sets them.
    palette.toolTipBase: Theme.raisedSurface
    palette.toolTipText: Theme.textPrimary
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
            background: Rectangle {
                color: Theme.sidebarSurface

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: Theme.hairlineWidth
                    color: Theme.hairline
                }
            }

            SettingsTab {
                text: qsTr("General")
                symbol: "gearshape"
            }
            SettingsTab {
                text: qsTr("About")
                symbol: "info.circle"
            }
        }

        StackLayout {
            id: pages
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            GeneralSettings {}
            AboutSettings {
                objectName: "aboutSettings"
            }
        }
    }

    // A link pressed here that no program opened is said here, where the
    // person is, not in the main window behind.
    Loader {
        id: notice
        objectName: "settingsNotice"
        active: settings.visible && Desktop.notice.length > 0 && Desktop.noticePlace === "settings"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width - 32)
        sourceComponent: FileManagerNotice {
            titleLines: 4
        }
    }
}
