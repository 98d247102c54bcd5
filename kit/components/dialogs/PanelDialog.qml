import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvalinth.Kit

// The kit's dialog: a raised panel with rounded corners in the middle of its
// window, over a dimmed window, closed by Escape. It shows no title bar:
// what it holds sets its own heading, and `title` is its name for assistive
// technology. ConfirmDialog and the About panel are made of it.
Dialog {
    id: dialog

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 420
    padding: 20
    closePolicy: T.Popup.CloseOnEscape

    background: Rectangle {
        objectName: "panelDialogBackground"
        radius: Theme.cardRadius
        color: Theme.raisedSurface
        border.width: Theme.hairlineWidth
        border.color: Theme.strongHairline
    }
    header: Item {}
    // The window behind is shaded with the look's shadow, in any window.
    T.Overlay.modal: ShadowVeil {}
}
