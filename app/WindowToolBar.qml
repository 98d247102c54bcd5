import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Understand

// The bar over the detail column: the sidebar toggle, the pane's title and
// subtitle, the search field in the centre and the pane's own action.
Rectangle {
    id: toolbar

    required property bool sidebarShown
    signal toggleSidebar()

    implicitHeight: 52
    color: Theme.surface

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.hairlineWidth
        color: Theme.hairline
    }

    RowLayout {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, search.x - 16 - anchors.leftMargin))
        spacing: 10

        ToolButton {
            id: sidebarToggle
            Layout.alignment: Qt.AlignVCenter
            display: AbstractButton.IconOnly
            text: toolbar.sidebarShown ? qsTr("Hide Sidebar") : qsTr("Show Sidebar")
            icon.source: Theme.symbolSource("list.bullet", Theme.textSecondary)
            icon.color: Theme.textSecondary
            icon.width: 16
            icon.height: 16
            ToolTip.visible: hovered
            ToolTip.text: text
            ToolTip.delay: 600
            Accessible.name: text
            onClicked: toolbar.toggleSidebar()
            background: Rectangle {
                implicitWidth: 28
                implicitHeight: 28
                radius: 6
                color: sidebarToggle.pressed ? Theme.pressedFill : (sidebarToggle.hovered ? Theme.subtleFill : "transparent")

                FocusRing {
                    shown: sidebarToggle.visualFocus
                    cornerRadius: parent.radius
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1

            Text {
                Layout.fillWidth: true
                text: WindowFacts.title
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: Theme.textPrimary
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
                Accessible.description: "Window title"
            }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: WindowFacts.subtitle
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: "Window subtitle"
            }
        }
    }

    // The search field of the toolbar, from the search screen's module: 300
    // wide, narrower only when the toolbar leaves it no room.
    Loader {
        id: search
        anchors.centerIn: parent
        // Each side keeps its margin to the edge (at most 14) and a 16 gap to
        // the field, so a title or subtitle that fits is never elided.
        width: Math.min(300, Math.max(180, toolbar.width - 2 * (Math.max(leading.implicitWidth, action.width) + 14 + 16)))
        sourceComponent: Component {
            ToolbarSearchField {}
        }
    }

    ToolbarAction {
        id: action
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
    }
}
