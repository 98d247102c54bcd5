pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// Above the list of groups: the removal banner or receipt, the held-back notice and
// the notices about files left out of the comparison.
Column {
    id: notices

    required property DuplicatesScreenState screenState

    spacing: 18

    RemovalSlot {
        width: notices.width
        showsReceipt: notices.screenState.showsReceipt
        removing: notices.screenState.removing
        progress: notices.screenState.removalProgress
        outcome: notices.screenState.receiptOutcome
        movedLines: notices.screenState.movedLines
        onDismissed: notices.screenState.dismissReceipt()
    }
    Repeater {
        model: notices.screenState.notices
        Notice {
            required property var modelData
            width: notices.width
            symbol: modelData.symbol
            tint: (Theme.lookRevision, Theme.colorNamed(modelData.tint))
            title: modelData.title
            detail: modelData.detail
        }
    }
}
