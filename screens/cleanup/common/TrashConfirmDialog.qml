import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit

// The one confirmation before anything moves: a title naming the size, what
// is about to happen, "Move to Trash" and "Cancel".
Dialog {
    id: dialog

    required property string heading
    required property string message
    signal confirmed()

    objectName: "trashConfirmDialog"
    anchors.centerIn: T.Overlay.overlay
    modal: true
    width: 420
    padding: 20
    closePolicy: T.Popup.CloseOnEscape

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.raisedSurface
        border.width: Theme.hairlineWidth
        border.color: Theme.strongHairline
    }

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: dialog.heading
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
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
                text: "Cancel"
                onClicked: dialog.reject()
            }
            PrimaryButton {
                text: "Move to Trash"
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
