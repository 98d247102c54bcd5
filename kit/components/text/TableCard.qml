import QtQuick
import Corvalinth.Kit

// A card holding an optional header and one row per item, rows separated by
// hairlines inset 12 (and the first row separated from a header). `row` is a
// component whose root declares `required property var item`; it is made
// once per item and keeps the card's width.
Item {
    id: card

    required property var items
    property Component header: null
    required property Component row

    readonly property int count: rows.count

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    // One entry: the separating hairline, then the caller's row.
    component Entry: Column {
        id: entry

        required property var modelData
        required property int index
        property Component rowComponent: null
        property bool separated: false
        property Item rowItem: null

        Hairline {
            width: entry.width
            inset: 12
            visible: entry.separated
        }
        Item {
            id: holder
            width: entry.width
            height: entry.rowItem ? entry.rowItem.implicitHeight : 0
        }
        onRowComponentChanged: {
            if (entry.rowItem || !entry.rowComponent)
                return;
            entry.rowItem = entry.rowComponent.createObject(holder, { item: entry.modelData });
            if (entry.rowItem)
                entry.rowItem.width = Qt.binding(() => holder.width);
        }
    }

    PanelBackground {
        anchors.fill: parent
    }

    Column {
        id: column
        width: card.width

        Loader {
            width: column.width
            active: card.header !== null
            visible: active
            sourceComponent: card.header
        }

        Repeater {
            id: rows
            model: card.items
            onItemAdded: (index, item) => {
                const entry = item as Entry;
                entry.width = Qt.binding(() => column.width);
                entry.separated = Qt.binding(() => entry.index > 0 || card.header !== null);
                entry.rowComponent = card.row;
            }

            Entry {}
        }
    }
}
