import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The main window: menus, the toolbar with title, subtitle and the pane's
// action, the sidebar (or the rail when the sidebar is hidden) and the
// selected pane's screen.
ApplicationWindow {
    id: window

    property bool sidebarShown: true

    width: 1160
    height: 780
    minimumWidth: 940
    minimumHeight: 620
    visible: true
    title: WindowFacts.title
    color: Theme.windowBackground
    // The style's own tip colours win over the application palette
    // unless the window sets them.
    palette.toolTipBase: Theme.raisedSurface
    palette.toolTipText: Theme.textPrimary

    function requestQuit() {
        if (Shell.mayQuit())
            Shell.quit()
        else
            window.built(quitGuard).open()
    }

    function chooseFolder() {
        window.built(folderDialog).open()
    }

    function showSettings() {
        window.built(settingsWindow).present()
    }

    // The dialogs and the settings window are built the first time they
    // are asked for: none of them shows at start.
    function built(loader: Loader): var {
        loader.active = true
        return loader.item
    }

    menuBar: AppMenuBar {
        sidebarShown: window.sidebarShown
        onToggleSidebar: window.sidebarShown = !window.sidebarShown
        onQuitRequested: window.requestQuit()
        onSettingsRequested: window.showSettings()
        onAboutRequested: window.built(aboutDialog).open()
        onChooseFolderRequested: window.chooseFolder()
    }

    onClosing: close => {
        // Closing the main window ends the program, settings window or not,
        // unless a removal still runs.
        close.accepted = false
        window.requestQuit()
    }

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        handle: Rectangle {
            implicitWidth: 1
            color: Theme.hairline
        }

        Sidebar {
            visible: window.sidebarShown
            SplitView.minimumWidth: 214
            SplitView.preferredWidth: 232
            SplitView.maximumWidth: 280
        }

        RowLayout {
            SplitView.fillWidth: true
            SplitView.minimumWidth: 640
            spacing: 0

            // Made when the sidebar is first hidden, not at start.
            Loader {
                active: !window.sidebarShown
                visible: active
                Layout.preferredWidth: 46
                Layout.fillHeight: true
                source: "Rail.qml"
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                WindowToolBar {
                    Layout.fillWidth: true
                    sidebarShown: window.sidebarShown
                    onToggleSidebar: window.sidebarShown = !window.sidebarShown
                }
                DetailPane {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumWidth: 640
                    Layout.minimumHeight: 460

                    // Over the pane where the action was taken.
                    Loader {
                        active: Desktop.notice.length > 0
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 16
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, parent.width - 48)
                        source: "FileManagerNotice.qml"
                    }
                }
            }
        }
    }

    // What does not show at start is loaded by name, not declared here: what
    // the window declares is compiled with it, imports and all (the
    // toolkit's dialogs among them), before its first frame.
    Loader {
        id: folderDialog
        active: false
        source: "FolderChooser.qml"
    }

    Loader {
        id: quitGuard
        active: false
        source: "QuitGuardDialog.qml"
        onLoaded: quitGuard.item.objectName = "quitGuard"
    }

    Loader {
        id: aboutDialog
        active: false
        source: "AboutDialog.qml"
    }

    Loader {
        id: settingsWindow
        objectName: "settingsWindowLoader"
        active: false
        source: "SettingsWindow.qml"
        onLoaded: {
            settingsWindow.item.objectName = "settingsWindow"
            settingsWindow.item.transientParent = window
        }
    }

    Component.onCompleted: {
        window.requestActivate()
        Shell.startUp()
    }
}
