import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// One leftover or unclaimed folder: its tick, name, category, age and size.
Rectangle {
    id: leftoverRow

    required property var item
    required property AppsScreenState screenState

    readonly property bool ticked: (item.unclaimed ? AppModel.selectedUnclaimed : AppModel.selectedLeftovers)
                                   .indexOf(item.path) >= 0

    implicitHeight: line.implicitHeight + 10
    color: screenState.hovered === item.path ? Theme.subtleFill : "transparent"

    HoverHandler {
        onHoveredChanged: hovered ? leftoverRow.screenState.enterRow(leftoverRow.item.path)
                                  : leftoverRow.screenState.leaveRow(leftoverRow.item.path)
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

        AppsCheckBox {
            objectName: "leftoverCheck"
            checked: leftoverRow.ticked
            enabled: !leftoverRow.item.reviewOnly
            text: leftoverRow.item.checkLabel
            Accessible.name: leftoverRow.item.checkLabel
            onClicked: {
                leftoverRow.screenState.toggleLeftover(leftoverRow.item.path, leftoverRow.item.unclaimed)
                checked = Qt.binding(() => leftoverRow.ticked)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.minimumWidth: 0
            spacing: 2

            RowLayout {
                spacing: 7
                Text {
                    text: leftoverRow.item.name
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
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
            }
            PathText {
                Layout.fillWidth: true
                path: leftoverRow.item.path
                suffix: leftoverRow.item.age
            }
        }
        SizeText {
            bytes: leftoverRow.item.size
            tint: Theme.textPrimary
        }
        RevealButton {
            path: leftoverRow.item.path
        }
    }
}
