pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// The applications that pass the filter, one row each, in one card.
TableCard {
    id: list
    objectName: "appList"

    required property AppsScreenState screenState

    // A plain array, so each row receives its record itself.
    items: Array.from(screenState.apps)
    row: Component {
        AppRow {
            screenState: list.screenState
        }
    }
}
