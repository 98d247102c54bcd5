import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The narrow rail that stands in for the hidden sidebar: the mark, one
// button per pane and the volume's used share.
Rectangle {
    id: rail

    color: Theme.sidebarSurface
    implicitWidth: 46

    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 1
        color: Theme.hairline
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 3

        BrandMark {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 9
            size: 18
            monochrome: true

            HoverHandler {
                id: markHover
            }
            ToolTip.visible: markHover.hovered
            ToolTip.text: Shell.productName + " " + Shell.shortVersion
            ToolTip.delay: 600
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            implicitWidth: 22
            implicitHeight: 1
            color: Theme.hairline
        }

        Repeater {
            model: WindowFacts.panes
            delegate: AbstractButton {
                id: button
                required property var modelData
                readonly property bool current: AppModel.pane === modelData.value

                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 30
                implicitHeight: 28
                hoverEnabled: true
                text: modelData.title
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Accessible.selectable: true
                Accessible.selected: current
                ToolTip.visible: hovered
                ToolTip.text: modelData.help
                ToolTip.delay: 600
                onClicked: AppModel.pane = modelData.value

                background: Rectangle {
                    radius: 7
                    color: button.current ? Theme.accentWash : (button.hovered ? Theme.subtleFill : "transparent")

                    FocusRing {
                        shown: button.visualFocus
                        cornerRadius: parent.radius
                    }
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: button.modelData.symbol
                        tint: button.current ? Theme.accent : Theme.textSecondary
                        size: Theme.pixelSizeOf(Theme.headlineFont)
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 8
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 10
            text: WindowFacts.usedText
            textFormat: Text.PlainText
            font: Theme.smallCapsFont
            color: WindowFacts.lowOnSpace ? Theme.danger : Theme.textTertiary
            Accessible.role: Accessible.StaticText
            Accessible.name: text + " used"
            Accessible.description: WindowFacts.shareHelp

            HoverHandler {
                id: shareHover
            }
            ToolTip.visible: shareHover.hovered
            ToolTip.text: WindowFacts.shareHelp
            ToolTip.delay: 600
        }
    }
}
