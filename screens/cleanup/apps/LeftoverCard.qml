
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

    items: Array.from(unclaimed ? screenState.unclaimed : screenState.leftovers)
    header: card.unclaimed ? unclaimedHeader : leftoversHeader
    row: Component {
        LeftoverRow {
            screenState: card.screenState
        }
    }

    Component {
        id: leftoversHeader
        TableHeader {
            title: "Owner not found"
            detail: card.screenState.leftoversDetail
        }
    }
    Component {
        id: unclaimedHeader
        TableHeader {
            title: "Matched by name only"
            detail: "over 50 MB, named after no installed app \u00b7 never pre-selected"
            Pill {
                text: "check before removing"
                tint: Theme.warning
                filled: true
            }
        }
    }
}
