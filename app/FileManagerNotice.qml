import QtQuick
import Corvalinth.Kit

// One line saying that an action needing the file manager ("Show in
// Folder", opening the Trash) or the browser (the release notes, the privacy
// statement) reached none, until it is dismissed or the next such action is
// taken.
Item {
    id: line

    property alias titleLines: notice.titleLines

    implicitWidth: notice.implicitWidth
    implicitHeight: notice.implicitHeight
    // It stands over the pane: Tab never leaves a control under it.
    FocusInView.floating: true

    Rectangle {
        anchors.fill: parent
        radius: Theme.noticeRadius
        color: Theme.raisedSurface
        border.width: Theme.hairlineWidth
        border.color: Theme.strongHairline
    }
    Notice {
        id: notice
        objectName: "fileManagerNotice"
        anchors.fill: parent
        symbol: "exclamationmark.triangle.fill"
        tint: Theme.warning
        title: Desktop.notice
        // A path or a link in it is read whole: it takes a second line
        // before it is cut short.
        titleLines: 2

        IconButton {
            symbol: "xmark"
            help: "Dismiss"
            onClicked: Desktop.dismissNotice()
        }
    }
}
