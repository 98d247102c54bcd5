import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// The first block of a clean-up screen's results: the progress of a running
// removal, else the receipt of the last one while it says anything, with
// the names of what moved.
ColumnLayout {
    id: slot

    required property bool removing
    required property removalProgress progress
    required property bool showsReceipt
    required property trashOutcome outcome
    property var movedLines: []
    signal dismissed()

    readonly property bool showingReceipt: !removing && showsReceipt
    visible: removing || showingReceipt
    spacing: 0

    RemovalBanner {
        Layout.fillWidth: true
        visible: slot.removing
        progress: slot.progress
    }
    OutcomeReceipt {
        objectName: "removalReceipt"
        Layout.fillWidth: true
        visible: slot.showingReceipt
        outcome: slot.outcome
        movedLines: slot.movedLines
        onDismissed: slot.dismissed()
    }
}
