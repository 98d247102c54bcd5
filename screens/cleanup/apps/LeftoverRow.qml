import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// One leftover or unclaimed folder: its tick, name, category, age and size.
Rectangle {
    id: leftoverRow

    required property var item
    required property AppsScreenState screenState

    implicitHeight: line.implicitHeight + 10
    color: item.hovered ? Theme.subtleFill : "transparent"

    HoverHandler {
        onHoveredChanged: {
            // A row removed under the pointer has no entry left to name.
            const key = leftoverRow.item ? leftoverRow.item.key : undefined
            if (key === undefined)
                return
            hovered ? leftoverRow.screenState.enterRow(key) : leftoverRow.screenState.leaveRow(key)
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: actions.popupFor(leftoverRow.item.path)
    }
    RowActionsMenu {
        id: actions
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 10

        TickBox {
            objectName: "leftoverCheck"
            ticked: leftoverRow.item.checked
            enabled: !leftoverRow.item.reviewOnly
            name: leftoverRow.item.checkLabel
            onClicked: leftoverRow.screenState.toggleLeftover(leftoverRow.item.key, leftoverRow.item.unclaimed)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.minimumWidth: 0
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                // A long name gives way in its middle; the category, the
                // pills, the size and the reveal button keep their place.
                Text {
                    objectName: "leftoverName"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth) // a layout rounds widths down
                    Layout.minimumWidth: 0
                    text: leftoverRow.item.name
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "leftoverCategory"
                    text: leftoverRow.item.category
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textTertiary
                }
                Pill {
                    visible: leftoverRow.item.reviewOnly
                    text: "review only"
                    tint: Theme.warning
                    filled: false
                }
                Pill {
                    visible: !leftoverRow.item.unclaimed && leftoverRow.item.hasLicence
                    text: "licence inside"
                    tint: Theme.warning
                    filled: true
                }
                Item { Layout.fillWidth: true }
            }
            PathText {
                Layout.fillWidth: true
                path: leftoverRow.item.path
                suffix: leftoverRow.item.age
            }
        }
        SizeText {
            objectName: "leftoverSize"
            bytes: leftoverRow.item.size
            tint: Theme.textPrimary
        }
        RevealButton {
            objectName: "leftoverReveal"
            path: leftoverRow.item.path
        }
    }
}
