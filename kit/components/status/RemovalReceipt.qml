import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model

// The receipt after a removal, a refusal or the emptying of the Trash: what
// happened, then what moved and what stayed, each under its own heading.
ColumnLayout {
    id: receipt

    // the model's trashOutcome (null is shown as an empty receipt)
    required property var outcome
    // The names of what moved, as the screen knows them; none to list nothing.
    property var movedLines: []
    signal dismissed()

    readonly property bool success: StatusText.receiptIsSuccess(outcome)
    readonly property var failureLines: StatusText.receiptFailureLines(outcome)

    spacing: 6

    Notice {
        Layout.fillWidth: true
        symbol: receipt.success ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
        tint: receipt.success ? Theme.safe : Theme.warning
        title: StatusText.receiptTitle(receipt.outcome)
        detail: StatusText.receiptDetail(receipt.outcome)

        QuietButton {
            visible: StatusText.receiptOffersOpenTrash(receipt.outcome)
            text: "Open Trash"
            onClicked: Desktop.openTrash()
        }
        IconButton {
            symbol: "xmark"
            help: "Dismiss"
            onClicked: receipt.dismissed()
        }
    }

    ReceiptList {
        objectName: "receiptMoved"
        Layout.fillWidth: true
        heading: StatusText.receiptMovedHeading(receipt.outcome)
        lines: receipt.movedLines
        lineDescription: "Moved to the Trash"
    }
    ReceiptList {
        objectName: "receiptFailures"
        Layout.fillWidth: true
        heading: StatusText.receiptFailureHeading(receipt.outcome)
        lines: receipt.failureLines
        lineDescription: "Stayed where it was"
    }
}
