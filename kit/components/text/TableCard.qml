pragma ComponentBehavior: Bound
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

            // One entry: the separating hairline, then the caller's row made
            // with the entry's record (an array's element, a model's entry).
            delegate: Column {
                id: entry

                required property var model
                required property int index
                property Item rowItem: null

                width: column.width

                Hairline {
                    width: entry.width
                    inset: 12
                    visible: entry.index > 0 || card.header !== null
                }
                Item {
                    id: holder
                    width: entry.width
                    height: entry.rowItem ? entry.rowItem.height : 0
                }
                Component.onCompleted: {
                    const record = Array.isArray(card.items) ? entry.model.modelData : entry.model
                    entry.rowItem = card.row.createObject(holder, { item: record })
                    if (entry.rowItem)
                        entry.rowItem.width = Qt.binding(() => holder.width)
                }
            }
        }
    }
}
