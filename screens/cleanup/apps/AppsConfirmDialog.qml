import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Corvalinth.Kit

// A confirmation of a removal: the title always shown, the message, then
// "Cancel" and the confirming button. Shown while `wanted` holds; any way
// of closing it other than the confirming button is a dismissal.
Dialog {
    id: dialog

    required property bool wanted
    required property string message
    required property string confirmText
    signal confirmed()
    signal dismissed()

    property bool confirming: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 440
    closePolicy: Popup.CloseOnEscape
    padding: 18
    topPadding: 8

    onWantedChanged: wanted ? open() : close()
    onClosed: {
        if (!confirming)
            dismissed()
        confirming = false
    }

    background: Rectangle {
        color: Theme.raisedSurface
        radius: Theme.cardRadius
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline
    }

    header: Text {
        text: dialog.title
        textFormat: Text.PlainText
        font: Theme.headlineFont
        color: Theme.textPrimary
        wrapMode: Text.Wrap
        leftPadding: 18
        rightPadding: 18
        topPadding: 18
        bottomPadding: 4
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    contentItem: Text {
        text: dialog.message
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textSecondary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 28

        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            QuietButton {
                text: "Cancel"
                onClicked: dialog.close()
            }
            PrimaryButton {
                text: dialog.confirmText
                onClicked: {
                    dialog.confirming = true
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
