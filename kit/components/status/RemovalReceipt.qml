import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The receipt after a removal, a refusal or the emptying of the Trash: what
// happened, then what moved and what stayed, each under its own heading.
ColumnLayout {
    id: receipt

    // A tick on green when the run went as asked, else a warning.
    required property bool success
    required property string title
    property string detail: ""
    // "Open Trash" beside the dismiss button.
    property bool offersOpenTrash: false
    // Each list shows only when it has lines. Each line is heard with what
    // happened to its item ("Moved to the Trash", "Permanently deleted"):
    // the caller says it, as only the caller knows.
    property string movedHeading: ""
    property var movedLines: []
    required property string movedDescription
    property string failureHeading: ""
    property var failureLines: []
    required property string failureDescription
    signal dismissed()

    spacing: 6

    Notice {
        Layout.fillWidth: true
        symbol: receipt.success ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
        tint: receipt.success ? Theme.safe : Theme.warning
        title: receipt.title
        detail: receipt.detail

        QuietButton {
            visible: receipt.offersOpenTrash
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
        heading: receipt.movedHeading
        lines: receipt.movedLines
        lineDescription: receipt.movedDescription
    }
    ReceiptList {
        objectName: "receiptFailures"
        Layout.fillWidth: true
        heading: receipt.failureHeading
        lines: receipt.failureLines
        lineDescription: receipt.failureDescription
    }
}
