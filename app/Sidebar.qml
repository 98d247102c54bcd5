import QtQuick
import QtQuick.Controls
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

        ProductLockup {
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 14
            Layout.bottomMargin: 14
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
                        Layout.bottomMargin: 10
                        spacing: 1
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

                Lenses {
                    Layout.fillWidth: true
                    visible: AppModel.pane === Pane.Treemap
                }
            }
        }

        SidebarFooter {
            Layout.fillWidth: true
        }
    }
}
