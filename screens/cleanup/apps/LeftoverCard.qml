pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// The leftovers of removed applications, or the large folders no installed
// application claims: one ticked-by-hand row each.
TableCard {
    id: card
    objectName: unclaimed ? "unclaimedCard" : "leftoversCard"

    required property AppsScreenState screenState
    required property bool unclaimed

    items: unclaimed ? screenState.unclaimedRows : screenState.leftoverRows
    // The card loads its header itself, so the headers are files of their own.
    header: Qt.createComponent(unclaimed ? "UnclaimedHeader.qml" : "LeftoversHeader.qml")
    row: Component {
        LeftoverRow {
            screenState: card.screenState
        }
    }
}
