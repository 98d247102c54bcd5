pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// Before a comparison: what it does, the size floor and "Find Duplicates".
Item {
    id: intro

    required property DuplicatesScreenState screenState

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 560)
        spacing: 14

        EmptyStateView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(implicitHeight, 300)
            symbol: "doc.on.doc.fill"
            title: "Find files you have twice"
            message: intro.screenState.introMessage
            tint: Theme.violet
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 7
            Text {
                text: "Ignore files under"
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            Repeater {
                model: intro.screenState.floorChips
                FilterChip {
                    required property var modelData
                    objectName: "floorChip_" + modelData.label
                    label: modelData.label
                    isOn: modelData.on
                    onClicked: intro.screenState.chooseFloor(modelData.bytes)
                }
            }
        }
        PrimaryButton {
            objectName: "findDuplicates"
            Layout.alignment: Qt.AlignHCenter
            large: true
            text: "Find Duplicates"
            onClicked: intro.screenState.findDuplicates()
        }
    }
}
