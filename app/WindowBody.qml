import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// All the main window shows: the menus, the sidebar (or the rail when the
// sidebar is hidden), the toolbar and the selected pane's screen. What the
// menus ask of the window is passed on as signals.
ColumnLayout {
    id: content

    property bool sidebarShown: true
    // While the settings window shows, a notice about a link pressed there
    // is its own.
    property bool settingsShown: false
    // Set once all of this is built: the first pane's screen follows.
    property bool showsPane: false

    signal toggleSidebar
    signal quitRequested
    signal settingsRequested
    signal aboutRequested
    signal chooseFolderRequested

    spacing: 0

    AppMenuBar {
        Layout.fillWidth: true
        sidebarShown: content.sidebarShown
        onToggleSidebar: content.toggleSidebar()
        onQuitRequested: content.quitRequested()
        onSettingsRequested: content.settingsRequested()
        onAboutRequested: content.aboutRequested()
        onChooseFolderRequested: content.chooseFolderRequested()
    }

    SplitView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        orientation: Qt.Horizontal

        handle: Rectangle {
            implicitWidth: 1
            color: Theme.hairline
        }

        Sidebar {
            visible: content.sidebarShown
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
                active: !content.sidebarShown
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
                    sidebarShown: content.sidebarShown
                    onToggleSidebar: content.toggleSidebar()
                }
                DetailPane {
                showsScreen: content.showsPane
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumWidth: 640
                    Layout.minimumHeight: 460

                    // Over the pane where the action was taken, above the
                    // selection bar when one shows.
                    Loader {
                        active: Desktop.notice.length > 0
                                && (Desktop.noticePlace !== "settings" || !content.settingsShown)
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 16 + (BarRoom.revision, BarRoom.heldIn(parent))
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, parent.width - 48)
                        source: "FileManagerNotice.qml"

                        Behavior on anchors.bottomMargin {
                            enabled: !Theme.reduceMotion
                            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                        }
                    }
                }
            }
        }
    }
}
