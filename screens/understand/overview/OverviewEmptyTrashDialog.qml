import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit
import Corvalinth.Understand

// "Permanently delete 2.1 GB?" — asked before the Trash is emptied for good.
Dialog {
    id: dialog
    objectName: "emptyTrashDialog"

    required property OverviewState overview

    modal: true
    padding: 22
    topPadding: 20
    onClosed: dialog.overview.confirmingEmpty = false

    Connections {
        target: dialog.overview
        function onConfirmingEmptyChanged() {
            if (dialog.overview.confirmingEmpty)
                dialog.open()
            else
                dialog.close()
        }
    }

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.raisedSurface
        border.width: Theme.hairlineWidth
        border.color: Theme.strongHairline
    }
    header: Item {}

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            objectName: "emptyTrashTitle"
            text: dialog.overview.emptyTrashTitle
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "emptyTrashMessage"
            text: dialog.overview.emptyTrashMessage
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.topMargin: 12
            Layout.alignment: Qt.AlignRight
            spacing: 10
            QuietButton {
                objectName: "emptyTrashCancel"
                text: "Cancel"
                onClicked: dialog.close()
            }
            // The destructive answer, in the danger colour.
            T.Button {
                id: confirm
                objectName: "emptyTrashConfirm"
                text: "Empty Trash"
                hoverEnabled: true
                leftPadding: 12
                rightPadding: 12
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: 26
                opacity: confirm.pressed ? 0.82 : 1
                Accessible.name: text
                onClicked: dialog.overview.emptyTrash()
                contentItem: Text {
                    text: confirm.text
                    textFormat: Text.PlainText
                    font: Theme.primaryButtonFont
                    color: Theme.onAccent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: height / 2
                    color: Theme.danger
                }
            }
        }
    }
}
