import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The one confirmation dialog: its title as the heading, what is about to
// happen, "Cancel" and the confirming button (in the danger colour for what
// cannot be undone). Opened by open() or while `wanted` holds; any way of
// closing it other than the confirming button is a dismissal.
PanelDialog {
    id: dialog

    property string message: ""
    required property string confirmText
    // "" leaves the confirming button alone.
    property string cancelText: "Cancel"
    property bool destructive: false
    property bool wanted: false
    signal confirmed()
    signal dismissed()

    property bool confirming: false

    function confirm() {
        confirming = true
        confirmed()
        close()
    }

    onWantedChanged: wanted ? open() : close()
    onClosed: {
        if (!confirming)
            dismissed()
        confirming = false
    }

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            objectName: "confirmHeading"
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "confirmMessage"
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.message
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.topMargin: 12
            Layout.alignment: Qt.AlignRight
            spacing: 10
            QuietButton {
                objectName: "confirmCancel"
                visible: dialog.cancelText.length > 0
                text: dialog.cancelText
                onClicked: dialog.close()
            }
            // One of the two shows; the other is left without a name, so
            // assistive tools never offer it.
            PrimaryButton {
                objectName: "confirmButton"
                visible: !dialog.destructive
                text: dialog.destructive ? "" : dialog.confirmText
                onClicked: dialog.confirm()
            }
            DangerButton {
                objectName: "confirmDangerButton"
                visible: dialog.destructive
                text: dialog.destructive ? dialog.confirmText : ""
                onClicked: dialog.confirm()
            }
        }
    }
}
