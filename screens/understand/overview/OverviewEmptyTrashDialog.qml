import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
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
            OverviewDangerButton {
                objectName: "emptyTrashConfirm"
                text: "Empty Trash"
                onClicked: dialog.overview.emptyTrash()
            }
        }
    }
}
