pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// One card of the results: its header with the stripe and total, then one
// row per item of the kind the card holds, hairlines between them.
Item {
    id: view

    required property JunkCard card
    required property RowHover hover
    required property RowActionsMenu menu

    // Set while the tier filter changes: the card then comes and goes
    // with a short ease instead of at once.
    property bool eases: false
    // How much of the card shows, 0 to 1.
    property real reveal: card.shown ? 1 : 0

    objectName: "junkCard_" + card.title
    visible: reveal > 0
    opacity: reveal
    clip: reveal < 1
    implicitHeight: column.implicitHeight * reveal

    Behavior on reveal {
        enabled: view.eases
        NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
    }

    PanelBackground {
        anchors.fill: parent
    }

    Column {
        id: column
        width: view.width

        CardHeader {
            width: column.width
            title: view.card.title
            detail: view.card.detail
            total: view.card.totalText
            stripe: (Theme.lookRevision, Theme.colorNamed(view.card.stripe))
        }

        // One repeater per kind of row; only the card's own kind has a model.
        Repeater {
            model: view.card.rowKind === "finding" ? view.card.rows : null
            delegate: JunkFindingRow {
                width: column.width
                card: view.card
                hover: view.hover
                menu: view.menu
            }
        }
        Repeater {
            model: view.card.rowKind === "nodeModules" ? view.card.rows : null
            delegate: JunkFolderRow {
                width: column.width
                card: view.card
                hover: view.hover
                menu: view.menu
            }
        }
        Repeater {
            model: view.card.rowKind === "review" ? view.card.rows : null
            delegate: JunkReviewRow {
                width: column.width
            }
        }
    }
}
