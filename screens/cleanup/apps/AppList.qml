pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// The applications that pass the filter, one row each, in one card.
TableCard {
    id: list
    objectName: "appList"

    required property AppsScreenState screenState

    // A list model keyed by desktop id: a row keeps its identity while
    // ticks, hover and removals change around it.
    items: screenState.appRows
    row: Component {
        AppRow {
            screenState: list.screenState
        }
    }
}
