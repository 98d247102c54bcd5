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

                Repeater {
                    model: [
                        { title: qsTr("Understand"), panes: WindowFacts.understandPanes },
                        { title: qsTr("Clean up"), panes: WindowFacts.cleanUpPanes }
                    ]
                    delegate: ColumnLayout {
                        id: section
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        Layout.bottomMargin: 6
                        spacing: 0
                        Accessible.role: Accessible.List
                        Accessible.name: modelData.title

                        Text {
                            Layout.leftMargin: 10
                            Layout.bottomMargin: 3
                            text: section.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.captionStrongFont
                            color: Theme.textTertiary
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Repeater {
                            model: section.modelData.panes
                            delegate: PaneRow {
                                Layout.fillWidth: true
                            }
                        }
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
