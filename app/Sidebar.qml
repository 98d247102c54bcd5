import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The sidebar: the product header, the panes in two sections with their
// badges, the storage map's lenses while the map shows, and the disk footer.
Rectangle {
    id: sidebar

    color: Theme.sidebarSurface
    implicitWidth: 232

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // As tall as the toolbar beside it, so the header lines up with the title.
        Item {
            Layout.fillWidth: true
            implicitHeight: 52

            BrandLockup {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: lists.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: lists
                width: parent.width
                spacing: 0

                // One Tab stop: the arrows move through the panes, Enter
                // or Space opens the one under the cursor.
                ListView {
                    id: paneList
                    objectName: "sidebarPaneList"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.bottomMargin: 6
                    implicitHeight: contentHeight
                    interactive: false
                    keyNavigationEnabled: true
                    activeFocusOnTab: true
                    highlightFollowsCurrentItem: false
                    model: SidebarPaneList {
                        id: paneRows
                    }
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Panes")

                    function openCurrent() {
                        if (paneList.currentItem)
                            AppModel.pane = (paneList.currentItem as PaneRow).value
                    }
                    // The cursor stands on the pane that shows whenever the
                    // pane changes, however it was chosen.
                    currentIndex: paneRows.rowOf(AppModel.pane)
                    Connections {
                        target: AppModel
                        function onPaneChanged() {
                            paneList.currentIndex = paneRows.rowOf(AppModel.pane)
                        }
                    }
                    Keys.onReturnPressed: paneList.openCurrent()
                    Keys.onEnterPressed: paneList.openCurrent()
                    Keys.onSpacePressed: paneList.openCurrent()

                    section.property: "section"
                    section.delegate: Item {
                        id: heading
                        required property string section
                        readonly property real gap: heading.ListView.view && section !== heading.ListView.view.model.firstSection ? 6 : 0
                        width: ListView.view.width
                        implicitHeight: headingText.implicitHeight + 3 + gap

                        Text {
                            id: headingText
                            x: 10
                            y: heading.gap
                            text: heading.section
                            textFormat: Text.PlainText
                            font: Theme.captionStrongFont
                            color: Theme.textTertiary
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                    }
                    delegate: PaneRow {
                        width: ListView.view.width
                    }
                }

                Loader {
                    Layout.fillWidth: true
                    active: AppModel.pane === Pane.Treemap
                    visible: active
                    // By name: compiled when the map first shows.
                    source: "Lenses.qml"
                }
            }
        }

        SidebarFooter {
            Layout.fillWidth: true
        }
    }
}
