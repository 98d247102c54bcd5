import QtQuick
import Corvalinth.Kit

// Where a window's preview opens. The main window holds one, beside its
// content: on the first Preview.show(path) of any of its screens it makes
// the one PreviewDialog, in this window's overlay, and hands it every
// request after (a second one switches the open preview to the new item).
Item {
    id: host

    property PreviewDialog dialog: null

    Connections {
        target: Preview
        function onRequested() {
            if (!host.dialog)
                host.dialog = previewDialog.createObject(host) as PreviewDialog
            host.dialog.show(Preview.path)
        }
    }

    Component {
        id: previewDialog
        PreviewDialog {}
    }
}
