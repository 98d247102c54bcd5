import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.App
import Corvalinth.Kit

// The main window: what it shows (WindowBody.qml), the dialogs and the
// settings window it opens, and quitting.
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

    onClosing: close => {
        // Closing the main window ends the program, settings window or not,
        // unless a removal still runs.
        close.accepted = false
        window.requestQuit()
    }

    // The window shows at once and builds all it holds in steps right
    // after, so it is on screen and answering its window manager before its
    // menus, sidebar and toolbar exist; the first pane's screen is made once
    // they are. It is named by file so that its parts are compiled off this
    // thread too.
    Loader {
        id: body
        objectName: "windowBody"
        anchors.fill: parent
        asynchronous: true
        source: "WindowBody.qml"
        onLoaded: {
            const content = body.item
            content.sidebarShown = Qt.binding(() => window.sidebarShown)
            content.settingsShown = Qt.binding(() => settingsWindow.item !== null && settingsWindow.item.visible)
            content.toggleSidebar.connect(() => {
                window.sidebarShown = !window.sidebarShown
            })
            content.quitRequested.connect(window.requestQuit)
            content.settingsRequested.connect(window.showSettings)
            content.aboutRequested.connect(() => window.built(aboutDialog).open())
            content.chooseFolderRequested.connect(window.chooseFolder)
            content.showsPane = true
        }
    }

    // Whatever Tab (or another key) puts focus on is scrolled into sight.
    FocusInView {}

    // Report a Problem reaches the desktop through the shell; what no
    // program took is said as the links' notices are, where it was asked.
    Connections {
        target: Shell
        function onProblemReportNotice(text: string, place: string) {
            Desktop.tell(text, place)
        }
    }

    // The one preview every screen's "Preview" opens (Preview.show).
    PreviewHost {
        objectName: "previewHost"
    }

    // What does not show at start is loaded by name, not declared here: what
    // the window declares is compiled with it, imports and all (the
    // toolkit's dialogs among them), before its first frame.
    Loader {
        id: folderDialog
        objectName: "folderChooserLoader"
        active: false
        source: "FolderChooser.qml"
        onLoaded: folderDialog.item.transientParent = window
    }

    Loader {
        id: quitGuard
        active: false
        source: "QuitGuardDialog.qml"
        onLoaded: quitGuard.item.objectName = "quitGuard"
    }

    Loader {
        id: aboutDialog
        objectName: "aboutDialogLoader"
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
