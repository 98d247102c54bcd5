import QtQuick
import Corvalinth.Cleanup

// The head of the list of groups: the notices and the receipt, with the
// list's spacing below them when there are any.
Item {
    id: head

    // the list of groups, which holds the screen state
    readonly property var list: ListView.view

    width: list ? list.width : 0
    height: notices.height > 0 && list ? notices.height + list.spacing : 0
    // Once the list has placed the new height.
    onHeightChanged: if (list) Qt.callLater(list.keepTop)

    DuplicatesNotices {
        id: notices
        x: 20
        width: head.width - 40
        visible: head.list !== null
        screenState: head.list ? head.list.screenState : null
    }
}
