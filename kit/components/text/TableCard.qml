import QtQuick
import Corvalinth.Kit

// A card holding an optional header and one row per item, rows separated by
// hairlines inset 12 (and the first row separated from a header). `items` is
// an array of records or a list model; `row` is a component whose root
// declares `required property var item` (the record, or the model entry whose
// roles it reads); it is made once per item and keeps the card's width. With
// a list model, rows keep their identity when the model changes.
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

        required property var model
        required property int index
        property var record: null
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
            height: entry.rowItem ? entry.rowItem.height : 0
        }
        onRowComponentChanged: {
            if (entry.rowItem || !entry.rowComponent)
                return;
            entry.rowItem = entry.rowComponent.createObject(holder, { item: entry.record });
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
                // The entry's own properties are set from here, where the
                // card is in scope.
                item.width = Qt.binding(() => column.width);
                item["separated"] = Qt.binding(() => index > 0 || card.header !== null);
                // An array hands each element over; a list model its entry.
                const entryModel = item["model"];
                item["record"] = Array.isArray(card.items) ? entryModel.modelData : entryModel;
                item["rowComponent"] = card.row;
            }

            Entry {}
        }
    }
}
