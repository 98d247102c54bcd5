import QtQuick
import Corvalinth.Kit
import Corvalinth.Understand

// "Permanently delete 2.1 GB?" — asked before the Trash is emptied for good.
ConfirmDialog {
    id: dialog
    objectName: "emptyTrashDialog"

    required property OverviewState overview

    wanted: dialog.overview.confirmingEmpty
    title: dialog.overview.emptyTrashTitle
    message: dialog.overview.emptyTrashMessage
    confirmText: "Empty Trash"
    destructive: true
    onConfirmed: dialog.overview.emptyTrash()
    onDismissed: dialog.overview.confirmingEmpty = false
}
