import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model

// The receipt after a removal, a refusal or the emptying of the Trash: what
// moved, and the first failures by name.
ColumnLayout {
    id: receipt

    // the model's trashOutcome (null is shown as an empty receipt)
    required property var outcome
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

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        visible: receipt.failureLines.length > 0
        spacing: 2
        Repeater {
            model: receipt.failureLines
            Text {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }
    }
}
